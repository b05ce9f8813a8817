// Writes small documents of the format the target is built for (FUZZ_EXTENSION) into the
// folder given as the argument, as the starting corpus of its fuzzer.
#include <fstream>
#include <string>
#include <vector>

namespace {

// Three GPX documents. The first carries metadata, an entity reference in the name, single-quoted
// attributes, speeds under several extension prefixes and an empty trkseg. The second has CDATA, a
// comment and an empty trk. The third has a DOCTYPE declaring an entity, an upper-case GPX root, a
// processing instruction, and decimal and hexadecimal character references in the attributes.
std::vector<std::string> gpxSeeds() {
    // The first document's two points lie three hours apart. The second document's time of
    // 10:00:59.9996 rounds to 10:01:00.000 at millisecond precision, so the rounding carries into
    // the minute.
    return {
        "<?xml version=\"1.0\"?><gpx><metadata><username>u</username><device>d</device><firmware>f</firmware>"
        "<serialno>s</serialno></metadata><trk><name>T &amp; x</name><trkseg>"
        "<trkpt lat=\"52.1\" lon=\"4.2\"><ele>1</ele><time>2024-06-01T10:00:00.5Z</time><speed>5</speed><sat>7</sat>"
        "<fix>3</fix><sdop>0.3</sdop><hdop>1</hdop><vdop>2</vdop><pdop>3</pdop><cog>1</cog><course>2</course>"
        "<dplr>4</dplr></trkpt>"
        "<trkpt lat='52.2' lon='4.3'><time>2024-06-01T13:00:00Z</time><extensions><gpxdata:speed>1</gpxdata:speed>"
        "<gpxtpx:TrackPointExtension><gpxtpx:speed>2</gpxtpx:speed><gpxtpx:course>3</gpxtpx:course>"
        "<ns3:speed>1</ns3:speed></gpxtpx:TrackPointExtension></extensions></trkpt></trkseg><trkseg/></trk></gpx>",
        "<gpx><trk><trkseg><trkpt lat=\"1\" lon=\"2\"><![CDATA[x]]><!-- c --><time>2024-06-01T10:00:59.9996Z</time>"
        "</trkpt></trkseg></trk><trk/></gpx>",
        "<!DOCTYPE gpx [<!ENTITY a 'b'>]><GPX><?pi x?><trk><trkseg><trkpt lat=\"&#49;\" lon=\"&#x32;\"/></trkseg>"
        "</trk></GPX>",
    };
}

// One SML log of three samples, each with a different SampleType. The first has speed and altitude
// but no position, and a half second in its time. The second has GPS speed, altitude, position and
// satellites, and the third has only a position.
std::vector<std::string> smlSeeds() {
    return {
        "<?xml version=\"1.0\"?><sml><DeviceLog><Device><Name>n</Name><SerialNumber>1</SerialNumber><Info><HW>h</HW>"
        "</Info></Device><Samples>"
        "<Sample><Speed>2</Speed><Altitude>3</Altitude><UTC>2016-03-17T08:02:56.5Z</UTC><SampleType>periodic"
        "</SampleType></Sample>"
        "<Sample><GPSSpeed>2</GPSSpeed><GPSAltitude>3</GPSAltitude><Latitude>0.8</Latitude><Longitude>0.2"
        "</Longitude><NumberOfSatellites>8</NumberOfSatellites><UTC>2016-03-17T08:02:57Z</UTC><SampleType>gps-base"
        "</SampleType></Sample>"
        "<Sample><Latitude>0.8</Latitude><Longitude>0.2</Longitude><UTC>2016-03-17T08:02:58Z</UTC><SampleType>"
        "gps-tiny</SampleType></Sample></Samples></DeviceLog></sml>",
    };
}

// Two dialects. The first is a points document whose second point is two hours earlier than the
// first. The second is a pma_xml_export table of numeric columns followed by a table that holds
// only a time.
std::vector<std::string> xmlSeeds() {
    return {
        "<?xml version=\"1.0\"?><points><point time=\"2024-06-01T12:00:01Z\" lat=\"52.1\" long=\"4.2\" sats=\"7\" "
        "COG=\"10\" speed=\"20\"/><point time=\"2024-06-01T10:00:00Z\" lat=\"52.1\" long=\"4.2\"/></points>",
        "<pma_xml_export><database><table><column name=\"id\">1</column><column name=\"time\">1000</column>"
        "<column name=\"date\">50418</column><column name=\"latitude\">521234567</column>"
        "<column name=\"longitude\">41234567</column><column name=\"speed\">5000</column>"
        "<column name=\"altitude\">10</column><column name=\"cog\">100000</column><column name=\"sdop\">100"
        "</column><column name=\"hdop\">120</column><column name=\"sats\">9</column></table>"
        "<table><column name=\"time\">9000000</column></table></database></pma_xml_export>",
    };
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) return 1;
    // Any extension other than .gpx and .sml gets the xml seeds. FUZZ_EXTENSION includes its dot,
    // which goes straight into the file names.
    const std::string extension = FUZZ_EXTENSION;
    const std::vector<std::string> seeds =
        extension == ".gpx" ? gpxSeeds() : extension == ".sml" ? smlSeeds() : xmlSeeds();
    for (std::size_t i = 0; i < seeds.size(); ++i) {
        // The folder given must already exist, and the files are named seed-0, seed-1 and so on.
        std::ofstream out(std::string(argv[1]) + "/seed-" + std::to_string(i) + extension, std::ios::binary);
        out << seeds[i];
    }
    return 0;
}
