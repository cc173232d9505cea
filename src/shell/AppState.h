#pragma once

#include "history/HistoryDatabase.h"
#include "link/Port.h"
#include "link/SignLink.h"
#include "link/Waiter.h"
#include "programs/ItemEditor.h"
#include "programs/ProgramModel.h"
#include "render/AnimationCatalog.h"
#include "render/PainBmp.h"
#include "render/PreviewDirector.h"

#include <QList>
#include <QString>

namespace cross {

// What the desktop program holds for the whole run: the only program model
// and its editor, the link to the signs, the animation catalog of the chosen
// displays. The main window owns it and hands it to the windows it opens.
class AppState {
  public:
    AppState();
    AppState(const AppState&) = delete;
    AppState& operator=(const AppState&) = delete;

    ProgramModel& model() { return m_model; }
    ItemEditor& editor() { return m_editor; }
    SignLink& link() { return m_link; }
    // The history database of the data folder, opened on first use.
    HistoryDatabase& history() { return m_history; }
    QString settingsPath() const;

    // The catalog of the first start (section `Animination`), until the
    // displays of the run are known.
    void useStartupCatalog();
    // The displays of the run are settled: their family becomes the one of
    // new items and the catalog is rebuilt for it. `families` are the
    // families of every chosen display.
    void chooseDisplays(const QList<int>& families);
    const AnimationCatalog& catalog() const { return m_catalog; }
    // The naming window replaced the names of the animation-type list.
    void renameAnimations(const QStringList& names);
    // What the preview needs to find animation files.
    AnimationFiles animationFiles() const;

    // The widest single-line text for the chosen displays.
    int textWidthLimit() const;
    // The last rendering of a text item's bitmaps (the editor's length
    // limit shows in `text`).
    const TextRenderRun& lastRender() const { return m_lastRender; }

  private:
    void setCatalog(const AnimationCatalog& catalog);

    ProgramModel m_model;
    ItemEditor m_editor{m_model};
    Port m_port;
    EventLoopWaiter m_waiter;
    SignLink m_link;
    HistoryDatabase m_history;
    AnimationCatalog m_catalog;
    QList<int> m_families;
    TextRenderRun m_lastRender;
};

} // namespace cross
