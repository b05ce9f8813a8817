/*
 * Picks the serial or USB link from the port, opens it and hands it to receiver identification,
 * running the caller's work only after identification succeeds. Each link lives on the stack of
 * withGarminReceiver, so it ends when the call returns.
 */
#include "velarun/devices/garmin/GarminConnection.h"

#include "velarun/devices/garmin/GarminTexts.h"
#include "velarun/devices/garmin/LibusbTransport.h"
#include "velarun/devices/garmin/SerialLink.h"
#include "velarun/devices/garmin/UsbLink.h"

namespace velarun::garmin {

namespace texts = garmin_texts;

namespace {

bool identifyAndWork(Link& link, std::optional<std::uint32_t> unitId, UserInterface& ui,
                     const std::function<bool(Link&, const ReceiverInfo&)>& work) {
    const std::optional<ReceiverInfo> receiver = identifyReceiver(link, ui, unitId);
    // work is not called when identification failed; identifyReceiver has already shown why.
    return receiver && work(link, *receiver);
}

}  // namespace

bool withGarminReceiver(const GarminPort& port, UserInterface& ui,
                        const std::function<bool(Link&, const ReceiverInfo&)>& work) {
    if (!port.usb()) {
        SerialLink link(port.timing);
        if (!link.start(port.devicePath, ui)) return false;
        return identifyAndWork(link, std::nullopt, ui, work);
    }
    const std::unique_ptr<UsbTransport> transport = port.openUsb ? port.openUsb() : openGarminUsbDevice();
    if (!transport) {
        ui.showMessage(texts::kNoUsbDevice);
        return false;
    }
    // The link refers to *transport, which was declared first and so outlives it.
    UsbLink link(*transport, port.timing);
    if (!link.startSession()) {
        ui.showMessage(texts::kNoAnswer);
        return false;
    }
    return identifyAndWork(link, link.unitId(), ui, work);
}

}  // namespace velarun::garmin
