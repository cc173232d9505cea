/*
 * Builds the programs panel: for each program kind, a list view over the run's item model with
 * four list buttons and preview and send buttons, plus the quick brightness buttons between the
 * two programs and a popup for the current item's date window. Every click goes to the Desk as a
 * command. The Desk's changed signal runs follow, which reads the controls and model back into
 * enabled states and the current index. While follow runs, m_following makes the selection
 * handlers ignore the changes it makes, so the model's own selection is never sent back as a new
 * command. An event filter on the normal list tracks Ctrl, so a Ctrl-click can copy a date window
 * from one item to another.
 */
#include "shell/ui/ProgramArea.h"

#include "brightness/BrightnessSettings.h"
#include "brightness/ui/BrightnessButtons.h"
#include "settings/DataFolder.h"
#include "settings/IniFile.h"
#include "settings/ui/SpokenName.h"
#include "shell/Desk.h"
#include "shell/ProgramItemsModel.h"

#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>
#include <utility>

namespace cross {

namespace {

// One row of the four list buttons: its object names indexed by the kind's value, the style icon,
// the text used as both tooltip and accessible name, and an optional tint.
struct ListButtonRow {
    const char* names[2]; // normal, duty
    QStyle::StandardPixmap icon;
    const char* hint;
    QRgb tint = 0; // the style's grey icon in this colour while usable
};
// Delete, up, down, delete all, for each program.
constexpr ListButtonRow kListButtons[] = {
    {{"Button3", "cxButton4"}, QStyle::SP_DialogDiscardButton, "Supprimer", 0xffb03020},
    {{"BitBtn1", "cxButton3"}, QStyle::SP_ArrowUp, "Monter"},
    {{"BitBtn2", "cxButton2"}, QStyle::SP_ArrowDown, "Descendre"},
    {{"BitBtn3", "cxButton1"}, QStyle::SP_TrashIcon, "Tout supprimer", 0xffb03020},
};

// The style draws the bins grey, which reads as disabled: a usable one is
// coloured, a disabled one keeps the style's own look.
QIcon tintedIcon(const QIcon& icon, QRgb tint) {
    // A zero tint returns the style's icon untouched; the up and down rows leave the tint out, so
    // it defaults to zero.
    if (!tint)
        return icon;
    QIcon out;
    // Three common sizes are rendered so the icon stays sharp at the size a button asks for. Each
    // size gets a tinted Normal pixmap and the style's own Disabled pixmap.
    for (const QSize size : {QSize(16, 16), QSize(24, 24), QSize(32, 32)}) {
        QPixmap coloured = icon.pixmap(size);
        QPainter p(&coloured);
        // SourceIn keeps the pixmap's alpha and replaces only its colour, so the fill takes the
        // icon's shape instead of painting the whole square.
        p.setCompositionMode(QPainter::CompositionMode_SourceIn);
        p.fillRect(coloured.rect(), QColor::fromRgba(tint));
        p.end();
        out.addPixmap(coloured, QIcon::Normal);
        // The Disabled state is set explicitly from the untinted icon, so a disabled bin keeps the
        // style's grey instead of a form derived from the tint.
        out.addPixmap(icon.pixmap(size, QIcon::Disabled), QIcon::Disabled);
    }
    return out;
}

// Per-program object names, indexed by the kind's numeric value in the same way as
// kListButtons.names and the member arrays.
constexpr const char* kListNames[2] = {"listview2", "ListView3"};
constexpr const char* kPreviewNames[2] = {"button16", "cxButton6"};
constexpr const char* kSendNames[2] = {"button6", "cxButton5"};
} // namespace

ProgramArea::ProgramArea(Desk& desk, QWidget* parent) : QGroupBox(parent), m_desk(desk) {
    setObjectName(QStringLiteral("Area_C"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 4, 6, 6);
    layout->setSpacing(4);
    auto* title = new QLabel(QStringLiteral("PROGRAMMES"), this);
    title->setObjectName(QStringLiteral("pnl12"));
    title->setAlignment(Qt::AlignCenter);
    title->setFrameShape(QFrame::Panel);
    title->setFrameShadow(QFrame::Raised);
    layout->addWidget(title);
    // The normal program gets stretch 3 and the duty program 2, so spare height is shared 3:2,
    // while the brightness row between them keeps its own size.
    layout->addWidget(buildProgram(ProgramKind::Normal), 3);
    layout->addWidget(buildBrightness());
    layout->addWidget(buildProgram(ProgramKind::Duty), 2);

    // Both popup entries act on the model's CurrentItem. The context-menu handler selects the item
    // under the pointer just before it opens this menu.
    m_popup = new QMenu(this);
    m_popup->setObjectName(QStringLiteral("TimeBetwween"));
    QAction* times = m_popup->addAction(QStringLiteral("Date"));
    times->setObjectName(QStringLiteral("Times"));
    QAction* cancel = m_popup->addAction(QStringLiteral("Cancle"));
    cancel->setObjectName(QStringLiteral("Cancle1"));
    // The "Date" entry only emits the item's index, leaving the date window to whatever is
    // connected to dateWindowRequested.
    connect(times, &QAction::triggered, this,
            [this] { emit dateWindowRequested(m_desk.model().CurrentItem); });
    connect(cancel, &QAction::triggered, this,
            [this] { m_desk.removeDateWindow(m_desk.model().CurrentItem); });
    connect(&desk, &Desk::changed, this, &ProgramArea::follow);
    // A first follow makes the widgets match the run before any change signal arrives.
    follow();
}

QWidget* ProgramArea::buildProgram(ProgramKind kind) {
    auto* box = new QWidget(this);
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(2);
    auto* list = new QTreeView(box);
    list->setObjectName(QLatin1String(kListNames[size_t(kind)]));
    list->setModel(&m_desk.items(kind));
    list->setHeaderHidden(true);
    list->setRootIsDecorated(false);
    list->setColumnWidth(0, 185);
    list->header()->setStretchLastSection(true);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    SetSpokenName(list, kind == ProgramKind::Normal ? "ProgramName" : "ProgramCName");
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    // The filter on the list receives its key events, which are used for the Ctrl tracking. The
    // filter on the viewport receives mouse presses, which land on the viewport rather than on the
    // view.
    list->installEventFilter(this);
    list->viewport()->installEventFilter(this);
    m_lists[size_t(kind)] = list;
    grid->addWidget(list, 0, 0, 5, 1);
    for (int b = 0; b < 4; ++b) {
        const ListButtonRow& row = kListButtons[b];
        auto* button = new QPushButton(box);
        button->setObjectName(QLatin1String(row.names[size_t(kind)]));
        button->setIcon(tintedIcon(style()->standardIcon(row.icon), row.tint));
        button->setToolTip(QString::fromUtf8(row.hint));
        button->setAccessibleName(button->toolTip());
        button->setFixedSize(28, 26);
        button->setAutoDefault(false);
        grid->addWidget(button, b, 1);
        m_listButtons[size_t(kind)] << button;
    }
    // Row 4 holds no button; stretching it keeps the four buttons packed at the top while the list
    // grows.
    grid->setRowStretch(4, 1);
    const QList<QPushButton*>& buttons = m_listButtons[size_t(kind)];
    // The buttons are wired by position, so their order must match kListButtons: delete, up, down,
    // delete all. Delete and move pass currentRow, which is -1 when the list has no current index.
    connect(buttons[0], &QPushButton::clicked, this,
            [this, kind] { m_desk.deleteItem(kind, currentRow(kind)); });
    connect(buttons[1], &QPushButton::clicked, this,
            [this, kind] { m_desk.moveItem(kind, currentRow(kind), true); });
    connect(buttons[2], &QPushButton::clicked, this,
            [this, kind] { m_desk.moveItem(kind, currentRow(kind), false); });
    connect(buttons[3], &QPushButton::clicked, this, [this, kind] { m_desk.deleteAllItems(kind); });

    // A press on another item makes it current (selected once); a click on
    // the current item selects it again.
    connect(list->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this, kind](const QModelIndex& current) {
                // Changes made by follow, and a current index that was cleared, are not user
                // commands.
                if (m_following || !current.isValid())
                    return;
                // The flag tells the clicked signal of the same press that selection already
                // happened. For example, pressing row 2 while row 0 is current selects 2 once;
                // clicking row 2 again changes nothing current, so clicked selects it.
                m_justSelected = true;
                select(kind, current.row());
            });
    connect(list, &QTreeView::clicked, this, [this, kind](const QModelIndex& index) {
        // std::exchange reads and clears the flag in one step, so only the first click after a
        // change of current is swallowed.
        if (m_following || std::exchange(m_justSelected, false))
            return;
        select(kind, index.row());
    });
    connect(list, &QTreeView::customContextMenuRequested, this, [this, kind, list](QPoint at) {
        // A request over empty space falls back to the current item; with neither, no menu opens.
        QModelIndex index = list->indexAt(at);
        if (!index.isValid())
            index = list->currentIndex();
        if (!index.isValid())
            return;
        select(kind, index.row());
        // The menu opens at the centre of the item's row rather than at the pointer, so a request
        // from the keyboard also places it on the item.
        m_popup->popup(list->viewport()->mapToGlobal(list->visualRect(index).center()));
    });

    auto* row = new QHBoxLayout;
    auto* preview = new QPushButton(QStringLiteral("Aperçu"), box);
    preview->setObjectName(QLatin1String(kPreviewNames[size_t(kind)]));
    auto* send = new QPushButton(QStringLiteral("Envoyer"), box);
    send->setObjectName(QLatin1String(kSendNames[size_t(kind)]));
    for (QPushButton* b : {preview, send}) {
        b->setAutoDefault(false);
        row->addWidget(b);
    }
    m_preview[size_t(kind)] = preview;
    m_send[size_t(kind)] = send;
    connect(preview, &QPushButton::clicked, this, [this, kind] { m_desk.togglePlayAll(kind); });
    connect(send, &QPushButton::clicked, this, [this, kind] { m_desk.sendProgram(kind); });
    grid->addLayout(row, 5, 0, 1, 2);
    return box;
}

QWidget* ProgramArea::buildBrightness() {
    // The callback reads the model's DutyMode each time it is called, so the quick buttons follow
    // the selected program without being wired again.
    m_bright = new QuickBrightnessButtons(
        DataFolder::settingsFile(), [this] { return BrightnessProgram(m_desk.model().DutyMode); },
        this);
    m_bright->setObjectName(QStringLiteral("Bringh"));
    // The quick buttons are indices 0..3; each takes its tooltip as its accessible name.
    for (int i = 0; i < 4; ++i) {
        QToolButton* b = m_bright->button(i);
        b->setAccessibleName(b->toolTip());
        b->setIconSize(QSize(24, 24));
        b->setFixedHeight(30);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    m_bright->BitmapSeltct(4);
    return m_bright;
}

void ProgramArea::BitmapSeltct(int index) {
    m_bright->BitmapSeltct(index);
}

// Selecting is a command to the Desk; the list changes only when follow reads the new CurrentItem
// back.
void ProgramArea::select(ProgramKind kind, int index) {
    m_desk.selectItem(kind, index);
}

void ProgramArea::follow() {
    // Set before the setCurrentIndex and clear calls below, whose currentChanged signals would
    // otherwise be taken as user selections.
    m_following = true;
    const DeskControls c = m_desk.controls();
    const ProgramModel& m = m_desk.model();
    // Disabling the whole panel also disables every child, so the per-list flags below only take
    // effect while the run allows program work.
    setEnabled(c.programs);
    for (const ProgramKind kind : {ProgramKind::Normal, ProgramKind::Duty}) {
        const auto k = size_t(kind);
        QTreeView* list = m_lists[k];
        list->setEnabled(c.lists[k]);
        for (QPushButton* b : m_listButtons[k])
            b->setEnabled(c.lists[k]);
        m_preview[k]->setEnabled(c.sendButtons[k]);
        m_send[k]->setEnabled(c.sendButtons[k]);
        const int rows = list->model()->rowCount();
        // Only the list of the model's DutyMode shows a current row, and only when CurrentItem is
        // within its rows. For example, with Duty mode, CurrentItem 1 and 3 rows, the duty list
        // shows row 1 and the normal list is cleared.
        const bool selected = m.DutyMode == kind && m.CurrentItem >= 0 && m.CurrentItem < rows;
        if (selected) {
            list->setCurrentIndex(list->model()->index(m.CurrentItem, 0));
        } else {
            list->selectionModel()->clear();
        }
    }
    // The quick buttons show the stored choice of the selected program.
    m_bright->refresh();
    m_following = false;
}

int ProgramArea::currentRow(ProgramKind kind) const {
    const QModelIndex current = m_lists[size_t(kind)]->currentIndex();
    // -1 when the list has no current index.
    return current.isValid() ? current.row() : -1;
}

bool ProgramArea::eventFilter(QObject* watched, QEvent* event) {
    QTreeView* normal = m_lists[0];
    // Each press on either viewport clears the flag before the view handles it. A flag left over
    // from a keyboard change of current therefore cannot swallow this press's click.
    if (event->type() == QEvent::MouseButtonPress &&
        (watched == normal->viewport() || watched == m_lists[1]->viewport()))
        m_justSelected = false;
    // Ctrl is tracked on the normal list's key events only. The row that is current when Ctrl
    // first goes down is kept in Ctrlindex until a key event arrives without Ctrl.
    if (watched == normal &&
        (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->modifiers() & Qt::ControlModifier) {
            if (!Ctrlpress) {
                Ctrlpress = true;
                Ctrlindex = currentRow(ProgramKind::Normal);
            }
        } else {
            Ctrlpress = false;
            Ctrlindex = -1;
        }
    }
    if (watched == normal->viewport() && event->type() == QEvent::MouseButtonPress) {
        const auto* press = static_cast<QMouseEvent*>(event);
        const QModelIndex target = normal->indexAt(press->position().toPoint());
        if ((press->modifiers() & Qt::ControlModifier) && target.isValid()) {
            // Ctrl-click: the window of the item selected when Ctrl went down
            // goes to the clicked item.
            const int from =
                Ctrlpress && Ctrlindex >= 0 ? Ctrlindex : currentRow(ProgramKind::Normal);
            // Clicking the source itself, or having no source at all, falls through to the view's
            // usual handling.
            if (from >= 0 && from != target.row()) {
                m_desk.copyDateWindow(from, target.row());
                // Returning true consumes the press, so the view neither moves the current item
                // nor selects the target.
                return true;
            }
        }
    }
    return QGroupBox::eventFilter(watched, event);
}

} // namespace cross
