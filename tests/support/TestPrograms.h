#pragma once

#include "link/SendDatabase.h"
#include "programs/ItemEditor.h"
#include "programs/ProgramModel.h"
#include "send/SendPlan.h"

#include <QString>

namespace crosstest {

// A program built item by item for the send tests, with the catalog of an
// HD display (positions 1..29 hold the animation numbers 1..29).
struct TestProgram {
    explicit TestProgram(cross::ProgramKind kind = cross::ProgramKind::Normal);
    TestProgram(const TestProgram&) = delete;
    TestProgram& operator=(const TestProgram&) = delete;

    // Adds and commits an item of type `nameint`; returns its index.
    int add(int nameint);
    // Adds animation `position` of the catalog.
    int addAnimation(int position);
    // Adds a free text whose bitmaps are `screens` screens wide for every
    // model; returns its index.
    int addText(int screens);
    cross::ProgramItem& item(int index) { return model.item(index); }

    cross::ProgramModel model;
    cross::ItemEditor editor{model};
};

// Writes the ten model bitmaps of `dirstr`, `screens` screens wide (48 or
// 72 columns each); neighbouring parts differ and hold few 0xF0
// bytes.
void WriteTextBitmaps(const QString& dirstr, int screens);

// The clock, brightness or opening-hours send of what `send` holds.
cross::SendPlan CommandPlan(cross::SendKind kind, cross::ProgramKind program,
                            const cross::SendDatabase& send);

} // namespace crosstest
