#pragma once

namespace velarun::ui {

// The display switches of the view that are not kept in the session ("Tracks" and "Sats" are,
// because loading many files switches them off). They only change what is drawn and which
// optional columns the lists have.
struct DisplaySwitches {
    bool points = false;    // "Pnts"
    bool doppler = false;   // "Dop." / "SDoP"
    bool vicinity = false;  // "Vic."
    bool overlay = false;   // "Ovl."
    bool accuracy = false;  // "Acc"
    bool hdop = false;      // "HDoP"
};

}  // namespace velarun::ui
