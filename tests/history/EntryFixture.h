/*
 * Fixture for the history tests. It gives each test a temporary data folder, a history database, a
 * program model with its editor, a send list, and the opening-hours and special-days forms bound
 * to the settings file. The helpers fill the send list, build a program, validate the forms to get
 * their snapshots, and build SendEntry records ready for AddSendEntry. look() opens a second
 * connection to the history file.
 */
#pragma once

#include "HistorySql.h"
#include "history/HistoryWriter.h"
#include "link/SendDatabase.h"
#include "programs/ItemEditor.h"
#include "programs/ProgramModel.h"
#include "schedules/OpeningHours.h"
#include "schedules/SpecialDays.h"
#include "settings/DataFolder.h"
#include "support/TempDataFolder.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace crosstest {

// A data folder with its history, a program being edited and the send list
// of a send to `serials`.
struct EntryFixture : ::testing::Test {
    TempDataFolder dir;
    cross::HistoryDatabase db{cross::historyFilePath(), cross::snapshotFolder(), 0};
    cross::ProgramModel model;
    // The editor works on `model`, which is declared above it and so is built first.
    cross::ItemEditor editor{model};
    cross::SendDatabase send;
    cross::OpeningHoursForm hours{cross::DataFolder::settingsFile()};
    cross::SpecialDaysForm days{cross::DataFolder::settingsFile()};

    void sendTo(const QStringList& serials) {
        // The list is reset first, so repeated calls replace the displays instead of adding to
        // them.
        send = {};
        for (const QString& s : serials)
            send.append(s);
    }

    // Date, time, an animation and a free text, one of them unchecked.
    void buildProgram(cross::ProgramKind kind) {
        model = cross::ProgramModel{};
        model.DutyMode = kind;
        // Animation 9, chosen below, is one of these catalog numbers.
        editor.catalog.numbers = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
        add(cross::DateType);
        add(cross::TimeType);
        EXPECT_TRUE(editor.chooseAnimation(9, QStringLiteral("Croix verte"), 15));
        EXPECT_TRUE(editor.commit());
        add(cross::FreeTextType);
        editor.setFreeText(QStringLiteral("Pharmacie de l'Etoile"));
        // Only the normal program gets an unchecked item. Both kinds hold four items: date, time,
        // animation and free text.
        if (kind == cross::ProgramKind::Normal)
            editor.setChecked(1, false);
    }

    // The opening-hours window validated with day 1 opening at `hour`.
    QString validateHours(int hour, bool switchOff) {
        using namespace cross;
        hours.FormShow();
        hours.model().SetTime(fieldNumber(1, DayField::P1SH), hour);
        hours.model().setSwitchOff(switchOff);
        hours.Validate(send);
        // The snapshot comes from FormClose, after Validate has recorded to `send`.
        return hours.FormClose().NormalTimeSnapshot;
    }

    // The special-days window validated with its first period `inDays` days
    // ahead.
    QString validateDays(int inDays) {
        // The period is set relative to today, so `inDays` decides how far ahead it starts.
        const QDateTime now = QDateTime::currentDateTime();
        EXPECT_TRUE(days.FormShow(now).ok);
        const QDate start = now.date().addDays(inDays);
        days.model().setDate(1, start);
        days.model().setDate(2, start.addDays(2));
        days.model().pick(1, 8);
        days.model().setChecked(3, true);
        days.Validate(send);
        return days.FormClose().SpecialTimeSnapshot;
    }

    // Builds a send record for the current send list with fixed names, brightness {3, 2} and the
    // time 2024-05-01 10:00:07. Only a Full send carries a snapshot of the program.
    cross::SendEntry recording(cross::SendKind kind,
                               cross::ProgramKind program = cross::ProgramKind::Normal) {
        cross::SendEntry r;
        r.send = kind;
        r.program = program;
        for (int i = 0; i < send.Count; ++i)
            r.displays << send.Number[size_t(i)];
        r.SyncDisplays = true;
        r.names = {QStringLiteral("SET TIME"),           QStringLiteral("Luminosite"),
                   QStringLiteral("Heures d'ouverture"), QStringLiteral("Programme normal"),
                   QStringLiteral("Programme de garde"), QStringLiteral("Jours speciaux")};
        r.brightness = {3, 2};
        r.now = QDateTime(QDate(2024, 5, 1), QTime(10, 0, 7));
        if (kind == cross::SendKind::Full)
            r.snapshot = cross::ProgramSnapshotWriter(model, program);
        return r;
    }

    OtherConnection look() const { return OtherConnection(dir.path(QStringLiteral("history.db"))); }

  private:
    void add(int nameint) {
        EXPECT_TRUE(editor.prepareItem(nameint));
        EXPECT_TRUE(editor.commit());
    }
};

} // namespace crosstest
