#pragma once

#include "velarun/model/Session.h"

namespace velarun {

// Two devices carried together are averaged: the person asked for it and the selection is one
// segment of each of two files. Otherwise the analysis treats the devices as single ones.
bool averagesTwoDevices(const Session& session);

// The document stands for one set of data: one file, one selected segment, or two averaged
// devices. Then the report names the file(s) and gives the totals, "Save Results" writes the
// report (else the ranking of the files) and the commands of one result set (best-speed list,
// uploads) are offered, the cross-file ones (ranking, leagues) not.
bool isOneDataSet(const Session& session);

// A different rule beside it: the loaded files count as one track, being one file (or several
// concatenated into one) or two files to be averaged, whatever is selected. Then every
// requested category is searched and the plots colour the track by value; otherwise only the
// shown category is searched (its runs ranked across the files) and each file keeps its colour.
bool filesCountAsOne(const Session& session);

}  // namespace velarun
