#pragma once

#include "render/AnimationCatalog.h"
#include "render/AnimationStepping.h"
#include "render/GifPlayer.h"
#include "render/PreviewEngine.h"

#include <QDateTime>
#include <QImage>
#include <array>

namespace cross {

// The four timers of the main window's preview, by their window names.
enum class PreviewClock { tmrtimeDraw = 0, tmrShowText = 1, Anim_tmr = 2, flashplay = 3 };
inline constexpr int kPreviewClocks = 4;

// Where the files of animation items are found: the catalog of the chosen
// displays and the language settings that pick language variants.
struct AnimationFiles {
    AnimationCatalog catalog;
    QString language;
    QString languageAni;
};

// What a start or a timer tick changed, so the window repaints only that.
struct PreviewUpdate {
    bool grid = false;     // the LED grid (or its visibility) changed
    bool players = false;  // a player's frame, file or visibility changed
    bool nextItem = false; // play-all asks for the next item (ProView)
};

// The whole on-screen preview without widgets: the LED-grid engine, the
// three animation players and which of the four timers runs at which
// interval. The window owns the timers: after every call it sets each
// timer to `interval(clock)` (0 = stopped) and forwards their ticks here.
class PreviewDirector {
  public:
    PreviewDirector();

    void setFiles(AnimationFiles files) { m_files = std::move(files); }

    // Item selection: stops every timer, rewinds the main player and starts
    // the item's own preview (LED grid or animation file).
    PreviewUpdate start(const PreviewItem& item, const QDateTime& now, const QImage& ld0);
    // A date or time item whose effect, size or static choice was changed in
    // the editor plays its animation file instead of the LED grid.
    PreviewUpdate playInfoFile(const PreviewItem& item);
    // Stops every timer and shows the empty cross.
    PreviewUpdate stop();
    // The "Inverser" option changed while the item plays.
    PreviewUpdate setInverse(bool on);

    // Play-all: items move on by themselves at the end of their preview.
    bool playAll() const { return m_playAll; }
    void setPlayAll(bool on);

    PreviewUpdate tick(PreviewClock clock, const QDateTime& now);
    // The interval the window's timer runs at; 0 while it is stopped.
    int interval(PreviewClock clock) const { return m_interval[size_t(clock)]; }

    const PreviewEngine& engine() const { return m_engine; }
    bool gridVisible() const { return m_engine.ledGridVisible() && !m_filePlaying; }
    const GifPlayer& player() const { return m_player; }
    const GifPlayer& armPlayer() const { return m_arms; }
    // The arm players show over the animation view when the item has the
    // cross option.
    bool armsVisible() const { return !gridVisible() && m_armsOn; }

    // The file an item plays on the animation view when it is selected
    // (animations, temperature), or for date and time items after an editor
    // change; empty when none applies.
    QString itemFile(const PreviewItem& item, bool editorChange) const;

  private:
    void stopTimers() { m_interval.fill(0); }
    void set(PreviewClock clock, int ms) { m_interval[size_t(clock)] = ms; }
    PreviewUpdate runFile(const PreviewItem& item, const QString& file);
    PreviewUpdate tickEngine(PreviewClock clock, const QDateTime& now);
    PreviewUpdate tickAnimation();
    PreviewUpdate tickFlash();

    AnimationFiles m_files;
    PreviewEngine m_engine;
    GifPlayer m_player;
    GifPlayer m_arms;
    PreviewItem m_item;
    AnimKind m_kind = AnimKind::Animation;
    int m_loops = 0;
    int m_pauseSteps = 0; // stoptime of the middle-frame pause, 0 = none
    int m_animInterval = 0;
    bool m_filePlaying = false;
    bool m_armsOn = false;
    bool m_playAll = false;
    std::array<int, kPreviewClocks> m_interval{};
};

} // namespace cross
