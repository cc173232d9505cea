#pragma once

#include "common/ProgramKind.h"
#include "programs/AnimationPicker.h"
#include "render/PreviewDirector.h"

#include <QDialog>
#include <functional>

class QButtonGroup;
class QGroupBox;
class QLabel;
class QSlider;
class QTreeWidget;

namespace cross {

class ProgramModel;
class GifPlayerView;
class PreviewTimers;

// The animation picker (`TfrmAnimationFlash`): every animation of the
// catalog with a check box and its own speed, pause, static and colour
// choice, previewed on its own player. A view over AnimationPicker: "OK"
// accepts the choice, which the run puts into the program being edited in
// place of its animation items.
class TfrmAnimationFlash : public QDialog {
    Q_OBJECT
  public:
    explicit TfrmAnimationFlash(QWidget* parent = nullptr);

    // Fills the list from the catalog of `files` (the run's, and where its
    // files are) and the program being edited.
    void load(const ProgramModel& model, const AnimationFiles& files);
    const AnimationPicker& picker() const { return m_picker; }
    // Where the too-many message goes (a message box unless replaced).
    void setMessageSink(std::function<void(const QString&)> show) { m_show = std::move(show); }

  protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    void select(int i);
    void showEntry(int i);
    void preview(int i);
    void entryChecked(int i, bool on);
    void okClick();
    int current() const;

    ProgramKind m_kind = ProgramKind::Normal;
    AnimationCatalog m_catalog;
    AnimationPicker m_picker;
    PreviewDirector m_director;
    PreviewTimers* m_timers = nullptr;
    std::function<void(const QString&)> m_show;

    QTreeWidget* m_lv1 = nullptr;
    GifPlayerView* m_player = nullptr;
    QSlider* m_speed = nullptr;
    QSlider* m_pause = nullptr;
    QGroupBox* m_staticBox = nullptr;
    QButtonGroup* m_static = nullptr;
    QGroupBox* m_colourBox = nullptr;
    QButtonGroup* m_colour = nullptr;
    QLabel* m_lbl5 = nullptr;
};

} // namespace cross
