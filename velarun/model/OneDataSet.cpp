/*
 * Three predicates over the session's file count, selection sizes and averageTwoUnits flag,
 * deciding how the analysis and report treat the loaded data.
 */
#include "velarun/model/OneDataSet.h"

namespace velarun {

bool averagesTwoDevices(const Session& session) {
    return session.averageTwoUnits && session.selectedSegments.size() == 2 && session.selectedFiles.size() == 2;
}

bool isOneDataSet(const Session& session) {
    return session.fileCount == 1 || session.selectedSegments.size() == 1 || averagesTwoDevices(session);
}

bool filesCountAsOne(const Session& session) { return session.fileCount <= 1 || session.averageTwoUnits; }

}  // namespace velarun
