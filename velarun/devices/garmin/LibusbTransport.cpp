/*
 * Opens a Garmin USB receiver through libusb and provides the UsbTransport interface on it.
 * openGarminUsbDevice walks the device list for the vendor id and finds the bulk-in, bulk-out and
 * interrupt-in endpoints of the first interface. It then opens the device and claims that
 * interface. The resulting LibusbTransport owns the context and the handle until it is destroyed.
 * Reads report a libusb timeout as the bytes moved so far, so callers see 0 rather than an error
 * when nothing came.
 */
#include "velarun/devices/garmin/LibusbTransport.h"

#include <libusb-1.0/libusb.h>

namespace velarun::garmin {

namespace {

// A zero address means that endpoint was not found. packetSize is the bulk-out wMaxPacketSize,
// which UsbLink uses to decide when a write must be ended by a zero-length transfer.
struct Endpoints {
    unsigned char bulkIn = 0;
    unsigned char bulkOut = 0;
    unsigned char interruptIn = 0;
    std::size_t packetSize = 0;
    int interfaceNumber = 0;
};

// The bulk and interrupt endpoints of the device's first interface.
bool findEndpoints(libusb_device* device, Endpoints& found) {
    libusb_config_descriptor* config = nullptr;
    // A failed call may leave config null, hence the check before freeing. On every path out of
    // this function the descriptor is freed.
    if (libusb_get_active_config_descriptor(device, &config) != 0 || config->bNumInterfaces < 1) {
        if (config) libusb_free_config_descriptor(config);
        return false;
    }
    const libusb_interface& interface = config->interface[0];
    if (interface.num_altsetting >= 1) {
        const libusb_interface_descriptor& setting = interface.altsetting[0];
        found.interfaceNumber = setting.bInterfaceNumber;
        // A later endpoint of the same kind and direction overwrites an earlier one, so the last
        // match is the one kept.
        for (int e = 0; e < setting.bNumEndpoints; ++e) {
            const libusb_endpoint_descriptor& endpoint = setting.endpoint[e];
            const int kind = endpoint.bmAttributes & LIBUSB_TRANSFER_TYPE_MASK;
            const bool in = (endpoint.bEndpointAddress & LIBUSB_ENDPOINT_DIR_MASK) == LIBUSB_ENDPOINT_IN;
            if (kind == LIBUSB_TRANSFER_TYPE_BULK && in) found.bulkIn = endpoint.bEndpointAddress;
            if (kind == LIBUSB_TRANSFER_TYPE_BULK && !in) {
                found.bulkOut = endpoint.bEndpointAddress;
                found.packetSize = endpoint.wMaxPacketSize;
            }
            if (kind == LIBUSB_TRANSFER_TYPE_INTERRUPT && in) found.interruptIn = endpoint.bEndpointAddress;
        }
    }
    libusb_free_config_descriptor(config);
    // All three endpoints are required; an interface lacking any one of them is rejected.
    return found.bulkIn != 0 && found.bulkOut != 0 && found.interruptIn != 0;
}

class LibusbTransport : public UsbTransport {
public:
    LibusbTransport(libusb_context* context, libusb_device_handle* handle, Endpoints endpoints)
        : context_(context), handle_(handle), endpoints_(endpoints) {}
    // The interface is released before the handle is closed, and the context is exited last
    // because the handle belongs to it.
    ~LibusbTransport() override {
        libusb_release_interface(handle_, endpoints_.interfaceNumber);
        libusb_close(handle_);
        libusb_exit(context_);
    }

    long readInterrupt(std::span<std::uint8_t> buffer, std::chrono::milliseconds timeout) override {
        return read(endpoints_.interruptIn, buffer, timeout, libusb_interrupt_transfer);
    }
    long readBulk(std::span<std::uint8_t> buffer, std::chrono::milliseconds timeout) override {
        return read(endpoints_.bulkIn, buffer, timeout, libusb_bulk_transfer);
    }
    bool write(std::span<const std::uint8_t> bytes) override {
        int sent = 0;
        // libusb takes a non-const buffer for both directions; an out transfer only reads it.
        auto* data = const_cast<unsigned char*>(bytes.data());
        // The timeout is a fixed 2000 ms. A short write counts as a failure, just like an error
        // result.
        const int result = libusb_bulk_transfer(handle_, endpoints_.bulkOut, data, static_cast<int>(bytes.size()),
                                                &sent, kWriteTimeoutMs);
        return result == 0 && sent == static_cast<int>(bytes.size());
    }
    std::size_t packetSize() const override { return endpoints_.packetSize; }

private:
    static constexpr unsigned kWriteTimeoutMs = 2000;
    using Transfer = int (*)(libusb_device_handle*, unsigned char, unsigned char*, int, int*, unsigned int);

    long read(unsigned char endpoint, std::span<std::uint8_t> buffer, std::chrono::milliseconds timeout,
              Transfer transfer) {
        int received = 0;
        // A zero or negative timeout becomes 1 ms, because libusb treats 0 as waiting without
        // limit.
        const auto ms = static_cast<unsigned>(timeout.count() > 0 ? timeout.count() : 1);
        const int result = transfer(handle_, endpoint, buffer.data(), static_cast<int>(buffer.size()), &received, ms);
        // A timed-out transfer may still have moved bytes; those are returned, and 0 when none
        // moved.
        if (result == LIBUSB_ERROR_TIMEOUT) return received;
        return result == 0 ? received : -1;
    }

    libusb_context* context_;
    libusb_device_handle* handle_;
    Endpoints endpoints_;
};

}  // namespace

std::unique_ptr<UsbTransport> openGarminUsbDevice() {
    libusb_context* context = nullptr;
    if (libusb_init(&context) != 0) return nullptr;
    libusb_device** devices = nullptr;
    const ssize_t count = libusb_get_device_list(context, &devices);
    libusb_device_handle* handle = nullptr;
    Endpoints endpoints;
    // The search stops at the first device that was both opened and claimed.
    for (ssize_t i = 0; i < count && handle == nullptr; ++i) {
        libusb_device_descriptor descriptor;
        if (libusb_get_device_descriptor(devices[i], &descriptor) != 0 || descriptor.idVendor != kGarminVendorId)
            continue;
        // A device without the three endpoints, or one that cannot be opened, is skipped. handle
        // is reset so the loop goes on searching.
        if (!findEndpoints(devices[i], endpoints) || libusb_open(devices[i], &handle) != 0) {
            handle = nullptr;
            continue;
        }
        // This lets libusb detach a kernel driver bound to the interface when claiming it.
        libusb_set_auto_detach_kernel_driver(handle, 1);
        if (libusb_claim_interface(handle, endpoints.interfaceNumber) != 0) {
            libusb_close(handle);
            handle = nullptr;
        }
    }
    // A negative count is a libusb error with no list to free. Passing 1 unrefs the devices, while
    // the open handle keeps its own device.
    if (count >= 0) libusb_free_device_list(devices, 1);
    if (handle == nullptr) {
        libusb_exit(context);
        return nullptr;
    }
    // The transport takes over both context and handle; its destructor releases them.
    return std::make_unique<LibusbTransport>(context, handle, endpoints);
}

}  // namespace velarun::garmin
