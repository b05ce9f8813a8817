/*
 * Identifies a receiver over a Link. identifyReceiver sends the product request, then waits for
 * the product data and the protocol array in that order. It turns the first into names with
 * describeProduct and the second into Capabilities with parseProtocolArray.
 * receiveApplicationPacket does every wait and passes over unrelated packets. Each failure shows a
 * message and ends with an empty optional.
 */
#include "velarun/devices/garmin/GarminReceiver.h"

#include <algorithm>

#include "velarun/devices/garmin/GarminTexts.h"
#include "velarun/model/Format.h"
#include "velarun/model/Session.h"

namespace velarun::garmin {

namespace texts = garmin_texts;

namespace {

// A receiver that keeps sending packets nobody asked for is not waited for without end.
constexpr int kMostSkippedPackets = 10000;
// Serial links send this single byte with the product request; USB links send the request empty.
constexpr std::uint8_t kProductRequestData = 0x20;

// The preferred type among those listed: the one that comes first in `order`.
int firstListed(const std::vector<int>& listed, std::initializer_list<int> order) {
    // The order given wins over the order listed: listed {110, 108} with order {108, 109, 110}
    // gives 108, and none of them gives 0.
    for (const int type : order)
        if (std::find(listed.begin(), listed.end(), type) != listed.end()) return type;
    return 0;
}

}  // namespace

Capabilities parseProtocolArray(const Bytes& data) {
    Capabilities caps;
    std::vector<int> dataTypes;
    // Entries are three bytes, so seven bytes give entries at 0 and 3, and byte 6 is ignored.
    for (std::size_t at = 0; at + 3 <= data.size(); at += 3) {
        const char tag = static_cast<char>(data[at]);
        const int number = readU16(data, at + 1);
        if (tag == 'L' && number == 1) caps.linkL001 = true;
        if (tag == 'A' && number == 10) caps.commandA010 = true;
        if (tag == 'A' && number == 100) caps.waypointA100 = true;
        if (tag == 'D') dataTypes.push_back(number);
    }
    caps.waypointType = firstListed(dataTypes, {108, 109, 110});
    caps.trackPointType = firstListed(dataTypes, {301, 302, 304});
    caps.indexedHeaders = std::find(dataTypes.begin(), dataTypes.end(), 311) != dataTypes.end();
    return caps;
}

ReceiverInfo describeProduct(const Bytes& productData, bool usb, std::optional<std::uint32_t> unitId) {
    ReceiverInfo info;
    info.productId = readU16(productData, 0);
    std::string description;
    for (std::size_t at = 4; at < productData.size() && productData[at] != 0; ++at)
        description.push_back(static_cast<char>(productData[at]));
    // The description ends at the first zero byte or at the packet's end, and is then cut to
    // kMaxNameLength.
    description.resize(std::min(description.size(), kMaxNameLength));
    const std::size_t firstBlank = description.find(' ');
    const std::size_t lastBlank = description.rfind(' ');
    const std::string model = description.substr(0, firstBlank);
    // A description "Model X 2.10" gives the model "Model" and the firmware "2.10"; without a
    // blank, both are the whole text.
    info.firmware = lastBlank == std::string::npos ? description : description.substr(lastBlank + 1);
    info.title = model;
    info.deviceName = usb ? model : format(texts::kDeviceNameWithId, model.c_str(), info.productId);
    info.unitId = unitId.value_or(0);
    // Only a told unit id gives a serial number; serial links pass none, so unitId stays 0.
    info.serialNo = unitId ? format(texts::kUnitId, *unitId) : std::string(kUnknownIdentity);
    return info;
}

std::optional<Packet> receiveApplicationPacket(Link& link, std::uint16_t id, UserInterface& ui) {
    for (int skipped = 0; skipped < kMostSkippedPackets; ++skipped) {
        std::optional<Packet> packet = link.receive();
        // Silence ends the wait at once; only packets that arrive count toward the limit.
        if (!packet) break;
        if (packet->is(kApplicationLayer, id)) return packet;
    }
    ui.showMessage(texts::kNoAnswer);
    return std::nullopt;
}

std::optional<ReceiverInfo> identifyReceiver(Link& link, UserInterface& ui, std::optional<std::uint32_t> unitId) {
    if (!link.send({kApplicationLayer, kProductRequest, link.isUsb() ? Bytes{} : Bytes{kProductRequestData}})) {
        // The link's own reason, when it has one, is shown before the general send failure.
        if (*link.lastError()) ui.showMessage(link.lastError());
        ui.showMessage(texts::kCannotSendProductRequest);
        return std::nullopt;
    }
    const std::optional<Packet> product = receiveApplicationPacket(link, kProductData, ui);
    if (!product) return std::nullopt;
    ReceiverInfo info = describeProduct(product->data, link.isUsb(), unitId);
    const std::optional<Packet> protocols = receiveApplicationPacket(link, kProtocolArray, ui);
    if (!protocols) return std::nullopt;
    info.capabilities = parseProtocolArray(protocols->data);
    if (!info.capabilities.sufficient()) {
        ui.showMessage(texts::kProtocolsDoNotMatch);
        return std::nullopt;
    }
    return info;
}

}  // namespace velarun::garmin
