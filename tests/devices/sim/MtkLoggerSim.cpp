/*
 * Plays the logger side of a PMTK exchange over the pseudo-terminal from PtyDevice. Serve runs on
 * the device thread and splits incoming bytes into CR LF lines. It checks each line's checksum and
 * passes the body to Handle, which dispatches on the first comma field and answers through Reply;
 * SendMemory answers memory reads. Settings, faults, the memory image, the command log and the
 * read count sit behind mutex_, shared between that thread and the test's Configure and accessor
 * calls. Reply holds the lock only to read the faults and releases it before sleeping or writing,
 * so a slow reply never blocks the test's calls.
 */
#include "MtkLoggerSim.h"

#include <cstdio>
#include <cstdlib>

namespace velarun::sim {

namespace {

// Upper-case hex padded with zeros to at least `digits` places: Hex(0x2A, 8) gives "0000002A" and
// Hex(10, 2) gives "0A". Wider values are printed in full, not cut.
std::string Hex(std::uint64_t value, int digits) {
    char text[32];
    std::snprintf(text, sizeof text, "%0*llX", digits, static_cast<unsigned long long>(value));
    return text;
}

// Splits at every comma without trimming, so empty fields survive: "a,,b" gives {"a", "", "b"} and
// "" gives one empty field. The result is therefore never empty, which is why Handle can read f[0]
// unchecked.
std::vector<std::string> Split(const std::string& text) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t comma; (comma = text.find(',', start)) != std::string::npos; start = comma + 1) {
        parts.push_back(text.substr(start, comma - start));
    }
    parts.push_back(text.substr(start));
    return parts;
}

// Uses up one count from the first key, in the map's sorted order, that is a prefix of the command
// and still above zero. With {"PMTK182,7": 2}, the next two replies to any "PMTK182,7,..." command
// are affected, and later ones are not.
bool TakeOne(std::map<std::string, int>& counters, const std::string& command) {
    for (auto& [start, count] : counters) {
        if (count > 0 && command.rfind(start, 0) == 0) {
            --count;
            return true;
        }
    }
    return false;
}

}  // namespace

// The checksum is the XOR of every byte between the dollar and the star; neither marker is part of
// it.
std::string NmeaSentence(const std::string& body) {
    unsigned sum = 0;
    for (unsigned char c : body) sum ^= c;
    return "$" + body + "*" + Hex(sum, 2) + "\r\n";
}

MtkLoggerSim::MtkLoggerSim(const std::string& memory) : memory_(memory) {
    // The image is padded to kMemorySize with 0xFF, the erased value, and a longer image is cut to
    // that size. Start comes last because Serve reads these members as soon as the thread starts.
    memory_.resize(kMemorySize, '\xFF');
    Start();
}

// Stops the thread while this class's members still exist, since Serve uses them.
MtkLoggerSim::~MtkLoggerSim() { Vanish(); }

// The callback runs under the lock, so it must not call Settings or any other locking member of
// this object. Settings and faults change together as one step.
void MtkLoggerSim::Configure(const std::function<void(MtkLoggerSettings&, MtkLoggerFaults&)>& change) {
    std::lock_guard lock(mutex_);
    change(settings_, faults_);
}

// Each accessor returns a copy made under the lock, so the test gets a consistent snapshot while
// the device thread keeps running.
MtkLoggerSettings MtkLoggerSim::Settings() const {
    std::lock_guard lock(mutex_);
    return settings_;
}

std::string MtkLoggerSim::Memory() const {
    std::lock_guard lock(mutex_);
    return memory_;
}

std::vector<std::string> MtkLoggerSim::Commands() const {
    std::lock_guard lock(mutex_);
    return commands_;
}

int MtkLoggerSim::MemoryReads() const {
    std::lock_guard lock(mutex_);
    return memoryReads_;
}

void MtkLoggerSim::Serve() {
    // Bytes collect here across reads, so a sentence split over several reads is handled once its
    // CR LF arrives.
    std::string pending;
    while (!Stopping()) {
        pending += ReadSome(std::chrono::milliseconds(10));
        for (std::size_t end; (end = pending.find("\r\n")) != std::string::npos;) {
            const std::string line = pending.substr(0, end);
            pending.erase(0, end + 2);
            const std::size_t dollar = line.find('$');
            // Anything before the dollar, such as noise, is skipped. The last star is taken, so
            // any earlier star stays in the body.
            const std::size_t star = line.rfind('*');
            // Lines without both markers in order are dropped without being logged or answered.
            if (dollar == std::string::npos || star == std::string::npos || star < dollar) continue;
            const std::string body = line.substr(dollar + 1, star - dollar - 1);
            unsigned sum = 0;
            for (unsigned char c : body) sum ^= c;
            // The text after the star must be exactly two upper-case hex digits; lower case or
            // trailing characters count as a bad checksum. Such a line is logged as BAD: and gets
            // no reply.
            if (line.substr(star + 1) != Hex(sum, 2)) {
                std::lock_guard lock(mutex_);
                commands_.push_back("BAD:" + line);
                continue;
            }
            Handle(body);
            // SendMemory may have called Vanish from this thread, which closes the terminal;
            // returning here stops any further reads on it.
            if (Stopping()) return;
        }
    }
}

// Called with mutex_ held. For item 2, bytes 2 to 5 are read little-endian: the bytes 01 02 03 04
// give "04030201".
std::string MtkLoggerSim::Item(int item) const {
    const auto byteAt = [this](std::size_t i) { return static_cast<unsigned char>(memory_[i]); };
    switch (item) {
        // The top byte is widened to an unsigned 32-bit value before the 24-bit shift, so a byte
        // of 0x80 or more does not shift into an int's sign bit.
        case 2: return Hex(byteAt(2) | byteAt(3) << 8 | byteAt(4) << 16 | static_cast<std::uint32_t>(byteAt(5)) << 24, 8);
        case 3: return std::to_string(settings_.logInterval);
        case 4: return std::to_string(settings_.logDistance);
        case 5: return std::to_string(settings_.logSpeed);
        case 6: return std::to_string(settings_.logMode);
        case 7: return std::to_string(settings_.logStatus);
        case 8: {
            // Counts the bytes up to and including the last one that is not 0xFF. A fully erased
            // image gives 00000000; if the last written byte is at 0x1F, the result is 00000020.
            std::size_t used = memory_.find_last_not_of('\xFF');
            return Hex(used == std::string::npos ? 0 : used + 1, 8);
        }
        case 9: return settings_.item9;
        case 10: return Hex(0x2A, 8);
        default: return "0";
    }
}

void MtkLoggerSim::Reply(const std::string& command, const std::string& body) {
    int delayMs = 0;
    bool chatter = false;
    std::string sent = body;
    {
        std::lock_guard lock(mutex_);
        // Silence is tested first, so drop counts are not used up while the device is silent.
        if (faults_.silent || TakeOne(faults_.dropReplies, command)) return;
        // The character is overwritten before NmeaSentence computes the checksum. The sentence
        // therefore stays valid but carries a wrong name: "PMTK001,..." goes out as "PMTK#01,...".
        if (TakeOne(faults_.garbleReplies, command)) sent[4] = '#';
        delayMs = faults_.replyDelayMs;
        chatter = faults_.chatter;
    }
    // The delay ends early when the device is stopping.
    Sleep(std::chrono::milliseconds(delayMs));
    // The noise has no line end and runs into a complete foreign GGA sentence, which arrives
    // before the actual reply.
    if (chatter) WriteAll("garbage" + NmeaSentence("GPGGA,120000.000,5230.0000,N,00115.0000,W,1,07,1.1,5.0,M,,,,"));
    WriteAll(NmeaSentence(sent));
}

// Counts the read, then sends the hex of `length` bytes from `address` in one PMTK182,8 sentence,
// followed by the acknowledgement. Bytes past the image read as FF.
void MtkLoggerSim::SendMemory(std::size_t address, std::size_t length, const std::string& command) {
    std::string data;
    {
        std::lock_guard lock(mutex_);
        ++memoryReads_;
        for (std::size_t i = address; i < address + length; ++i) {
            data += Hex(i < memory_.size() ? static_cast<unsigned char>(memory_[i]) : 0xFF, 2);
        }
    }
    Reply(command, "PMTK182,8," + Hex(address, 8) + "," + data);
    Reply(command, "PMTK001,182,7,3");
    bool vanish = false;
    {
        std::lock_guard lock(mutex_);
        // The check follows both replies. With vanishAfterReads = 2, the second read is answered
        // in full before the terminal closes; with 0, the device vanishes after the first read.
        vanish = faults_.vanishAfterReads >= 0 && memoryReads_ >= faults_.vanishAfterReads;
    }
    if (vanish) Vanish();
}

// Logs every body first, then checks it against the refuse prefixes. A refused set command leaves
// the settings unchanged and is acknowledged with flag 2 instead of 3.
void MtkLoggerSim::Handle(const std::string& body) {
    const std::vector<std::string> f = Split(body);
    bool refused = false;
    {
        std::lock_guard lock(mutex_);
        commands_.push_back(body);
        for (const std::string& start : faults_.refuse) refused |= body.rfind(start, 0) == 0;
    }
    const std::string flag = refused ? "2" : "3";
    // A field that is missing reads as 0, and so does text that strtol cannot parse.
    const auto number = [&f](std::size_t i, int base = 10) {
        return i < f.size() ? static_cast<int>(std::strtol(f[i].c_str(), nullptr, base)) : 0;
    };
    // Queries ignore the refuse list. They read from a fresh Settings() copy, and that call can
    // take the lock because Handle holds none at this point.
    if (f[0] == "PMTK605") return Reply(body, "PMTK705," + Settings().firmware);
    if (f[0] == "PMTK413") return Reply(body, "PMTK513," + std::to_string(Settings().waas));
    if (f[0] == "PMTK414") {
        std::string rates = "PMTK514";
        for (int r : Settings().rates) rates += "," + std::to_string(r);
        return Reply(body, rates);
    }
    if (f[0] == "PMTK300" || f[0] == "PMTK313" || f[0] == "PMTK314") {
        if (!refused) {
            std::lock_guard lock(mutex_);
            if (f[0] == "PMTK300") settings_.fixIntervalMs = number(1);
            if (f[0] == "PMTK313") settings_.waas = number(1);
            if (f[0] == "PMTK314") {
                // All 19 rates are set from fields 1 to 19 in order, and any field left out
                // becomes 0.
                for (std::size_t i = 0; i < settings_.rates.size(); ++i) settings_.rates[i] = number(i + 1);
            }
        }
        // f[0].substr(4) is the number after PMTK, so a PMTK314 command is acknowledged as
        // "PMTK001,314,3".
        return Reply(body, "PMTK001," + f[0].substr(4) + "," + flag);
    }
    // Any other command, or PMTK182 with no kind field, gets flag 1.
    if (f[0] != "PMTK182" || f.size() < 2) return Reply(body, "PMTK001," + f[0].substr(4) + ",1");
    const int kind = number(1);
    if (kind == 2) {
        std::string value;
        {
            std::lock_guard lock(mutex_);
            value = Item(number(2));
        }
        // The item number is echoed as the command's own text, not as the parsed number.
        return Reply(body, "PMTK182,3," + f[2] + "," + value);
    }
    if (kind == 1) {
        if (!refused) {
            std::lock_guard lock(mutex_);
            const int value = number(3);
            // Only items 3 to 6 can be set. Any other item number is still acknowledged as a
            // success but changes nothing.
            switch (number(2)) {
                case 3: settings_.logInterval = value; break;
                case 4: settings_.logDistance = value; break;
                case 5: settings_.logSpeed = value; break;
                case 6: settings_.logMode = value; break;
                default: break;
            }
        }
        return Reply(body, "PMTK001,182,1," + flag);
    }
    if (kind == 4 || kind == 5) {
        if (!refused) {
            std::lock_guard lock(mutex_);
            // Kind 4 sets bit 1 of logStatus (logging on) and kind 5 clears it; status 3 becomes 1
            // after kind 5.
            settings_.logStatus = kind == 4 ? (settings_.logStatus | 2) : (settings_.logStatus & ~2);
        }
        return Reply(body, "PMTK001,182," + std::to_string(kind) + "," + flag);
    }
    if (kind == 6) {
        {
            std::lock_guard lock(mutex_);
            // An erase refills the whole image with FF, and the refuse list does not apply to it;
            // afterwards item 8 reports 00000000.
            memory_.assign(kMemorySize, '\xFF');
        }
        return Reply(body, "PMTK001,182,6,3");
    }
    // Address and length are read as hex: "PMTK182,7,0,800" reads 0x800 = 2048 bytes from address
    // 0.
    if (kind == 7) return SendMemory(static_cast<std::size_t>(number(2, 16)), static_cast<std::size_t>(number(3, 16)), body);
    Reply(body, "PMTK001,182," + std::to_string(kind) + ",1");
}

}  // namespace velarun::sim
