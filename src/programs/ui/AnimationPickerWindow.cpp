/*
 * Runs the animation picker dialog: a checkable list of the catalog's animations beside a preview
 * player and controls for speed, pause, static and colour. load must run first; it fills the
 * picker model from the program and rebuilds the list. Selecting a row copies that animation's
 * stored values into the controls and restarts the preview. Moving a control writes back to the
 * picker and previews again. Checking more animations than the program kind allows is refused, and
 * the box is unticked again.
 */
#include "programs/ui/AnimationPickerWindow.h"

#include "programs/ItemEditor.h"
#include "programs/ProgramModel.h"
#include "render/PreviewEngine.h"
#include "render/ui/GifPlayerView.h"
#include "render/ui/PreviewTimers.h"
#include "settings/Localization.h"
#include "settings/ui/SpokenName.h"
#include "settings/ui/YesNoChoice.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSlider>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace cross {

namespace {

// The bar has five positions, 1 to 5, moved one step at a time.
QSlider* stepBar(const QString& name, QWidget* parent) {
    auto* bar = new QSlider(Qt::Horizontal, parent);
    bar->setObjectName(name);
    bar->setRange(1, 5);
    bar->setPageStep(1);
    bar->setTickPosition(QSlider::TicksBelow);
    return bar;
}

} // namespace

AnimationPickerWindow::AnimationPickerWindow(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmAnimationFlash"));
    setWindowTitle(QStringLiteral("Animations"));
    // Messages pass through `m_show`, so the check-limit refusal can be shown by something other
    // than a message box.
    m_show = [this](const QString& text) { QMessageBox::information(this, windowTitle(), text); };

    m_lv1 = new QTreeWidget(this);
    m_lv1->setObjectName(QStringLiteral("lv1"));
    m_lv1->setHeaderHidden(true);
    m_lv1->setRootIsDecorated(false);
    SetSpokenName(m_lv1, "SpokenAnimations");

    m_player = new GifPlayerView(this);
    m_player->setObjectName(QStringLiteral("shckwvflsh1"));
    // The preview pictures at their own size, LED for LED as on the main
    // window's grid.
    m_player->setFixedSize(kSignImageWidth, kSignImageHeight);
    m_player->setPlayer(&m_director.player());

    auto* speedLabel = new QLabel(QStringLiteral("Defilement"), this);
    speedLabel->setObjectName(QStringLiteral("Label1"));
    m_speed = stepBar(QStringLiteral("TrackBar1"), this);
    speedLabel->setBuddy(m_speed);
    auto* pauseLabel = new QLabel(QStringLiteral("Pause"), this);
    pauseLabel->setObjectName(QStringLiteral("Label2"));
    m_pause = stepBar(QStringLiteral("TrackBar2"), this);
    pauseLabel->setBuddy(m_pause);
    m_staticBox =
        YesNoChoice(QStringLiteral("Pstatic"), QStringLiteral("Statique"), &m_static, this);
    m_colourBox = YesNoChoice(QStringLiteral("pnl20"), QStringLiteral("Couleur"), &m_colour, this);
    m_lbl5 = new QLabel(QStringLiteral("Vous avez choisi trop d'animations."), this);
    m_lbl5->setObjectName(QStringLiteral("lbl5"));
    m_lbl5->hide();
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("btnOK"));

    auto* side = new QGridLayout;
    side->addWidget(m_player, 0, 0, 1, 2, Qt::AlignHCenter);
    side->addWidget(speedLabel, 1, 0);
    side->addWidget(m_speed, 1, 1);
    side->addWidget(pauseLabel, 2, 0);
    side->addWidget(m_pause, 2, 1);
    side->addWidget(m_staticBox, 3, 0, 1, 2);
    side->addWidget(m_colourBox, 4, 0, 1, 2);
    // The choices keep their own height; the spare room goes above "OK".
    side->setRowStretch(5, 1);
    side->addWidget(ok, 6, 0, 1, 2);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(m_lv1, 1);
    layout->addLayout(side);
    resize(520, 440);

    // The timers drive the director's frames, and each update repaints the player.
    m_timers = new PreviewTimers(m_director, this);
    connect(m_timers, &PreviewTimers::updated, this, [this] { m_player->update(); });
    connect(m_lv1, &QTreeWidget::currentItemChanged, this,
            [this] { select(m_lv1->indexOfTopLevelItem(m_lv1->currentItem())); });
    connect(m_lv1, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item) {
        entryChecked(m_lv1->indexOfTopLevelItem(item), item->checkState(0) == Qt::Checked);
    });
    connect(m_speed, &QSlider::valueChanged, this, [this](int v) {
        m_picker.setSpeedPosition(current(), v);
        preview(current());
    });
    connect(m_pause, &QSlider::valueChanged, this, [this](int v) {
        m_picker.setPausePosition(current(), v);
        preview(current());
    });
    connect(m_static, &QButtonGroup::idClicked, this, [this](int id) {
        // Button 0 means static, button 1 means not static. showEntry runs again so the speed
        // bar's enabled state follows the choice.
        m_picker.setStatic(current(), id == 0);
        showEntry(current());
        preview(current());
    });
    connect(m_colour, &QButtonGroup::idClicked, this, [this](int id) {
        const int i = current();
        const AnimationCatalog& cat = m_catalog;
        // Rows map to catalog numbers when the catalog lists them. Otherwise row i is animation i
        // + 1, so row 3 is animation 4.
        const int n = i < cat.numbers.size() ? cat.numbers[i] : i + 1;
        // ColourIndex is 1-based here, hence the -1. QList::value gives 0 for an index outside the
        // list.
        const int flag = cat.colorFlags.value(ColourIndex(n, LanguageIndex()) - 1);
        m_picker.setColourChoice(i, id == 0, flag);
        preview(i);
    });
    connect(ok, &QPushButton::clicked, this, &AnimationPickerWindow::okClick);
}

int AnimationPickerWindow::current() const {
    return m_lv1->indexOfTopLevelItem(m_lv1->currentItem());
}

void AnimationPickerWindow::load(const ProgramModel& model, const AnimationFiles& files) {
    m_kind = model.DutyMode.value_or(ProgramKind::Normal);
    m_catalog = files.catalog;
    m_director.setFiles(files);
    m_picker.load(model, m_catalog.names);
    // The blocker keeps itemChanged from reaching entryChecked while the rows are rebuilt and
    // their check states set.
    const QSignalBlocker block(m_lv1);
    m_lv1->clear();
    for (int i = 0; i < m_picker.count(); ++i) {
        auto* item = new QTreeWidgetItem(m_lv1, {m_picker.name(i)});
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        item->setCheckState(0, m_picker.checked(i) ? Qt::Checked : Qt::Unchecked);
    }
    if (m_picker.count() > 0)
        m_lv1->setCurrentItem(m_lv1->topLevelItem(0));
    // With no rows, select(-1) disables the controls and stops the preview.
    select(m_picker.count() > 0 ? 0 : -1);
}

void AnimationPickerWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // On each show the dialog is centred over its parent.
    if (parentWidget())
        move(parentWidget()->geometry().center() - rect().center());
}

void AnimationPickerWindow::hideEvent(QHideEvent* event) {
    // The animation stops while hidden, and the timers are synced to the stopped director.
    m_director.stop();
    m_timers->sync();
    QDialog::hideEvent(event);
}

void AnimationPickerWindow::select(int i) {
    showEntry(i);
    preview(i);
}

void AnimationPickerWindow::showEntry(int i) {
    // Every control is disabled for an index outside the picker's list, which includes -1.
    const bool valid = i >= 0 && i < m_picker.count();
    for (QWidget* w : {static_cast<QWidget*>(m_speed), static_cast<QWidget*>(m_pause),
                       static_cast<QWidget*>(m_staticBox)})
        w->setEnabled(valid);
    if (!valid) {
        m_colourBox->setVisible(false);
        return;
    }
    const TheAnimationData& d = m_picker.data();
    const auto k = size_t(i);
    // The sliders are blocked so that setting them does not fire valueChanged and write the values
    // back into the picker.
    const QSignalBlocker b1(m_speed), b2(m_pause);
    m_speed->setValue(Speedchange(0, d.inspeed[k]));
    m_pause->setValue(Speedchange(1, d.stoptime[k]));
    m_static->button(d.Check_BB[k] ? 0 : 1)->setChecked(true);
    // A static animation has no scrolling, so its speed bar is disabled.
    m_speed->setEnabled(d.Check_BB[k] == 0);
    const int n = i < m_catalog.numbers.size() ? m_catalog.numbers[i] : i + 1;
    m_colourBox->setVisible(colourChoiceOffered(m_catalog, n, LanguageIndex()));
    // A `dirstr` of "0" selects button 0; any other value selects button 1.
    m_colour->button(d.dirstr[k] == QLatin1String("0") ? 0 : 1)->setChecked(true);
}

void AnimationPickerWindow::preview(int i) {
    if (i < 0 || i >= m_picker.count()) {
        m_director.stop();
    } else {
        const TheAnimationData& d = m_picker.data();
        const auto k = size_t(i);
        PreviewItem item;
        // The preview item is numbered by its row position plus one, not by the catalog number
        // used for the colour choice.
        item.nameint = i + 1;
        item.inspeed = d.inspeed[k];
        item.stoptime = d.stoptime[k];
        item.Check_BB = d.Check_BB[k];
        item.dirstr = d.dirstr[k];
        item.showlab = 0;
        m_director.start(item, QDateTime::currentDateTime(), QImage());
    }
    m_timers->sync();
    m_player->update();
}

void AnimationPickerWindow::entryChecked(int i, bool on) {
    const int limit = AnimationLimit(m_kind);
    // When the picker refuses the check against the kind's limit, the box is unticked under a
    // blocker so the change does not call back into this method.
    if (!m_picker.setChecked(i, on, limit)) {
        const QSignalBlocker block(m_lv1);
        m_lv1->topLevelItem(i)->setCheckState(0, Qt::Unchecked);
        m_show(m_lbl5->text());
        return;
    }
    // An accepted check also makes that row current, which triggers its preview through
    // currentItemChanged.
    m_lv1->setCurrentItem(m_lv1->topLevelItem(i));
}

void AnimationPickerWindow::okClick() {
    accept();
}

} // namespace cross
