#include "shell/ui/ProgramArea.h"

#include "brightness/BrightnessSettings.h"
#include "brightness/ui/BrightnessButtons.h"
#include "programs/ItemEditor.h"
#include "settings/IniFile.h"
#include "shell/AppState.h"

#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <utility>

namespace cross {

namespace {

struct ListButtonRow {
    const char* names[2]; // normal, duty
    QStyle::StandardPixmap icon;
    const char* hint;
};
// Delete, up, down, delete all, for each program.
constexpr ListButtonRow kListButtons[] = {
    {{"Button3", "cxButton4"}, QStyle::SP_DialogDiscardButton, "Supprimer"},
    {{"BitBtn1", "cxButton3"}, QStyle::SP_ArrowUp, "Monter"},
    {{"BitBtn2", "cxButton2"}, QStyle::SP_ArrowDown, "Descendre"},
    {{"BitBtn3", "cxButton1"}, QStyle::SP_TrashIcon, "Tout supprimer"},
};

constexpr const char* kListNames[2] = {"listview2", "ListView3"};
constexpr const char* kPreviewNames[2] = {"button16", "cxButton6"};
constexpr const char* kSendNames[2] = {"button6", "cxButton5"};
} // namespace

ProgramArea::ProgramArea(AppState& state, QWidget* parent) : QGroupBox(parent), m_state(state) {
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
    layout->addWidget(buildProgram(ProgramKind::Normal), 3);
    layout->addWidget(buildBrightness());
    layout->addWidget(buildProgram(ProgramKind::Duty), 2);

    m_popup = new QMenu(this);
    m_popup->setObjectName(QStringLiteral("TimeBetwween"));
    QAction* times = m_popup->addAction(QStringLiteral("Date"));
    times->setObjectName(QStringLiteral("Times"));
    QAction* cancel = m_popup->addAction(QStringLiteral("Cancle"));
    cancel->setObjectName(QStringLiteral("Cancle1"));
    connect(times, &QAction::triggered, this,
            [this] { emit dateWindowRequested(m_state.model().CurrentItem); });
    connect(cancel, &QAction::triggered, this, [this] {
        if (m_state.editor().removeDateWindow(m_state.model().CurrentItem)) {
            refresh();
            emit itemsChanged();
        }
    });
}

QWidget* ProgramArea::buildProgram(ProgramKind kind) {
    auto* box = new QWidget(this);
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(2);
    auto* list = new QTreeWidget(box);
    list->setObjectName(QLatin1String(kListNames[size_t(kind)]));
    list->setHeaderHidden(true);
    list->setRootIsDecorated(false);
    list->setColumnCount(1);
    list->setColumnWidth(0, 185);
    list->header()->setStretchLastSection(true);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setAccessibleName(kind == ProgramKind::Normal ? QStringLiteral("Normal program")
                                                        : QStringLiteral("Duty program"));
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    list->installEventFilter(this);
    list->viewport()->installEventFilter(this);
    m_lists[size_t(kind)] = list;
    grid->addWidget(list, 0, 0, 5, 1);
    for (int b = 0; b < 4; ++b) {
        const ListButtonRow& row = kListButtons[b];
        auto* button = new QPushButton(box);
        button->setObjectName(QLatin1String(row.names[size_t(kind)]));
        button->setIcon(style()->standardIcon(row.icon));
        button->setToolTip(QString::fromUtf8(row.hint));
        button->setAccessibleName(button->toolTip());
        button->setFixedSize(28, 26);
        button->setAutoDefault(false);
        grid->addWidget(button, b, 1);
        m_listButtons[size_t(kind)] << button;
    }
    grid->setRowStretch(4, 1);
    connect(m_listButtons[size_t(kind)][0], &QPushButton::clicked, this,
            [this, kind] { deleteItem(kind); });
    connect(m_listButtons[size_t(kind)][1], &QPushButton::clicked, this,
            [this, kind] { move(kind, true); });
    connect(m_listButtons[size_t(kind)][2], &QPushButton::clicked, this,
            [this, kind] { move(kind, false); });
    connect(m_listButtons[size_t(kind)][3], &QPushButton::clicked, this,
            [this, kind] { emit deleteAllRequested(kind); });

    // A press on another item makes it current (selected once); a click on
    // the current item selects it again.
    connect(list, &QTreeWidget::currentItemChanged, this, [this, kind, list] {
        if (m_refreshing || !list->currentItem())
            return;
        m_justSelected = true;
        emit itemSelected(kind, list->indexOfTopLevelItem(list->currentItem()));
    });
    connect(list, &QTreeWidget::itemClicked, this, [this, kind, list](QTreeWidgetItem* item) {
        if (m_refreshing || std::exchange(m_justSelected, false))
            return;
        emit itemSelected(kind, list->indexOfTopLevelItem(item));
    });
    connect(list, &QTreeWidget::itemChanged, this, [this, kind, list](QTreeWidgetItem* item) {
        if (m_refreshing)
            return;
        const int index = list->indexOfTopLevelItem(item);
        m_state.editor().selectItem(kind, index);
        m_state.editor().setChecked(index, item->checkState(0) == Qt::Checked);
        refresh(); // a duty item that refused to be unchecked shows checked again
    });
    connect(list, &QTreeWidget::customContextMenuRequested, this, [this, kind, list](QPoint at) {
        QTreeWidgetItem* item = list->itemAt(at);
        if (!item)
            item = list->currentItem();
        if (!item)
            return;
        list->setCurrentItem(item);
        emit itemSelected(kind, list->indexOfTopLevelItem(item));
        m_popup->popup(list->viewport()->mapToGlobal(list->visualItemRect(item).center()));
    });

    auto* buttons = new QHBoxLayout;
    auto* preview = new QPushButton(QStringLiteral("Aperçu"), box);
    preview->setObjectName(QLatin1String(kPreviewNames[size_t(kind)]));
    auto* send = new QPushButton(QStringLiteral("Envoyer"), box);
    send->setObjectName(QLatin1String(kSendNames[size_t(kind)]));
    for (QPushButton* b : {preview, send}) {
        b->setAutoDefault(false);
        b->setEnabled(false);
        buttons->addWidget(b);
    }
    m_preview[size_t(kind)] = preview;
    m_send[size_t(kind)] = send;
    connect(preview, &QPushButton::clicked, this, [this, kind] { emit previewClicked(kind); });
    connect(send, &QPushButton::clicked, this, [this, kind] { emit sendClicked(kind); });
    grid->addLayout(buttons, 5, 0, 1, 2);
    return box;
}

QWidget* ProgramArea::buildBrightness() {
    m_bright = new QuickBrightnessButtons(
        m_state.settingsPath(), [this] { return BrightnessProgram(m_state.model().DutyMode); },
        this);
    m_bright->setObjectName(QStringLiteral("Bringh"));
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

void ProgramArea::refreshBrightness() {
    m_bright->refresh();
}

void ProgramArea::refresh() {
    m_refreshing = true;
    const ProgramModel& m = m_state.model();
    for (const ProgramKind kind : {ProgramKind::Normal, ProgramKind::Duty}) {
        QTreeWidget* list = m_lists[size_t(kind)];
        const ProgramTable& table = m.programs[size_t(kind)];
        const int n = table.committed();
        while (list->topLevelItemCount() > n)
            delete list->takeTopLevelItem(list->topLevelItemCount() - 1);
        while (list->topLevelItemCount() < n) {
            auto* item = new QTreeWidgetItem(list);
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        }
        for (int i = 0; i < n; ++i) {
            QTreeWidgetItem* item = list->topLevelItem(i);
            const ProgramEntry& e = table.entries[size_t(i)];
            item->setText(0, e.caption);
            item->setCheckState(0, e.checked ? Qt::Checked : Qt::Unchecked);
        }
        const bool selected = m.DutyMode == kind && m.CurrentItem >= 0 && m.CurrentItem < n;
        list->setCurrentItem(selected ? list->topLevelItem(m.CurrentItem) : nullptr);
        if (!selected)
            list->clearSelection();
    }
    m_refreshing = false;
}

void ProgramArea::setListControlsEnabled(ProgramKind kind, bool on) {
    m_lists[size_t(kind)]->setEnabled(on);
    for (QPushButton* b : m_listButtons[size_t(kind)])
        b->setEnabled(on);
}

void ProgramArea::enableProgramButtons(ProgramKind kind) {
    for (const ProgramKind k : {ProgramKind::Normal, ProgramKind::Duty}) {
        m_preview[size_t(k)]->setEnabled(k == kind);
        m_send[size_t(k)]->setEnabled(k == kind);
    }
}

int ProgramArea::currentRow(ProgramKind kind) const {
    QTreeWidget* list = m_lists[size_t(kind)];
    return list->currentItem() ? list->indexOfTopLevelItem(list->currentItem()) : -1;
}

void ProgramArea::deleteItem(ProgramKind kind) {
    const int row = currentRow(kind);
    if (row < 0)
        return;
    m_state.editor().selectItem(kind, row);
    if (!m_state.model().DeleteItem(row))
        return;
    refresh();
    emit itemsChanged();
}

void ProgramArea::move(ProgramKind kind, bool up) {
    const int row = currentRow(kind);
    if (row < 0)
        return;
    m_state.editor().selectItem(kind, row);
    ProgramModel& m = m_state.model();
    if (!(up ? m.MoveUp(row) : m.MoveDown(row)))
        return;
    refresh();
    emit itemsChanged();
}

bool ProgramArea::eventFilter(QObject* watched, QEvent* event) {
    QTreeWidget* normal = m_lists[0];
    if (event->type() == QEvent::MouseButtonPress &&
        (watched == normal->viewport() || watched == m_lists[1]->viewport()))
        m_justSelected = false;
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
        QTreeWidgetItem* target = normal->itemAt(press->position().toPoint());
        if ((press->modifiers() & Qt::ControlModifier) && target) {
            // Ctrl-click: the window of the item selected when Ctrl went down
            // goes to the clicked item.
            const int from =
                Ctrlpress && Ctrlindex >= 0 ? Ctrlindex : currentRow(ProgramKind::Normal);
            const int to = normal->indexOfTopLevelItem(target);
            m_state.editor().selectItem(ProgramKind::Normal, from);
            if (m_state.editor().copyDateWindow(from, to)) {
                m_state.editor().selectItem(ProgramKind::Normal, to);
                refresh();
                emit itemSelected(ProgramKind::Normal, to);
                return true;
            }
        }
    }
    return QGroupBox::eventFilter(watched, event);
}

} // namespace cross
