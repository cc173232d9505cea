#pragma once

#include "common/ItemFields.h"

#include <QString>
#include <cstdint>

namespace cross {

// The fields of one program item that rendering and the preview read. The
// program model maps its items onto this, so the engine stays independent of
// how programs are stored.
struct PreviewItem {
    int nameint = 141;  // kind: 1..136 animation, 138 date, 139 time, 140 temperature, 141/146 text
    int inmodeint = 3;  // entry effect code 1..18
    int inspeed = 3;    // speed step 1, 2, 3, 5, 7 (smaller is faster)
    int stoptime = 5;   // pause step 1..9; pause = stoptime x 2000 ms
    int showlab_1 = 96; // size code (text 80..160, clock/date 32/48/64)
    int Check_BB = 0;   // static / short date
    int Font5x7 = 0;    // non-zero: two-line pixel-font text
    int InfoColor = 0;  // bit 0 white band, bit 1 white arms
    int showlab = 1;    // low 4 bits: cross option
    QString dirstr;     // text items: the picture path ending in ".bmp"
    QString datastring; // text items: the text
    int fontsize = 9;   // 8, 9, 12, 16, 17
    int fontbold = 0;   // low 4 bits bold; bit 4 inverse
    int fontItalic = 0;
    int fontunderline = 0;
};

} // namespace cross
