#include "shell/ui/EditorArea.h"

#include "programs/ItemEditor.h"
#include "render/PreviewEngine.h"
#include "settings/IniFile.h"
#include "settings/Localization.h"
#include "settings/ui/YesNoChoice.h"
#include "shell/AppState.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace cross {

namespace {

struct TypeButtonRow {
    const char* name;
    const char* caption;
    int nameint; // 0: the animation list
};
// btn1..btn6 by editor type.
constexpr TypeButtonRow kTypeButtons[] = {
    {"btn1", "Animation", 0},        {"btn2", "Heure", TimeType},
    {"btn3", "Date", DateType},      {"btn4", "Température", TemperatureType},
    {"btn5", "Texte", FreeTextType}, {"btn6", "2 lignes", TwoLineTextType},
};

const QColor kCurrentTypeColour(0, 128, 0);

// Free-text size box entry of a font size; -1 for none.
int sizeBoxPosition(uint32_t fontsize) {
    switch (fontsize) {
    case 9:
        return 0;
    case 12:
        return 1;
    case 16:
        return 2;
    case 17:
        return 3;
    default:
        return -1;
    }
}

// Button7, Button8, Button9.
constexpr std::array kSizeButtonClasses{SizeClass::Small, SizeClass::Medium, SizeClass::Large};

int sizeButtonOf(int showlab_1) {
    return showlab_1 == 32 ? 0 : showlab_1 == 48 ? 1 : showlab_1 == 64 ? 2 : -1;
}

QSlider* stepBar(const char* name, QWidget* parent) {
    auto* bar = new QSlider(Qt::Horizontal, parent);
    bar->setObjectName(QLatin1String(name));
    bar->setRange(1, 5);
    bar->setPageStep(1);
    bar->setTickPosition(QSlider::TicksBelow);
    return bar;
}

QPushButton* smallButton(const char* name, const QString& text, QWidget* parent) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    b->setCheckable(true);
    b->setAutoDefault(false);
    b->setFixedHeight(22);
    return b;
}

void check(QButtonGroup* group, bool yes) {
    group->button(yes ? 0 : 1)->setChecked(true);
}

} // namespace

EditorArea::EditorArea(AppState& state, QWidget* parent) : QGroupBox(parent), m_state(state) {
    setObjectName(QStringLiteral("Area_B"));
    build();
    showCurrent();
}

void EditorArea::build() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 4, 6, 6);
    layout->setSpacing(4);

    m_title = new QLabel(QStringLiteral("INFORMATION"), this);
    m_title->setObjectName(QStringLiteral("pnl13"));
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setFrameShape(QFrame::Panel);
    m_title->setFrameShadow(QFrame::Raised);
    layout->addWidget(m_title);

    auto* types = new QGridLayout;
    types->setSpacing(2);
    for (int t = 0; t < 6; ++t) {
        const TypeButtonRow& row = kTypeButtons[t];
        auto* b = new QPushButton(QString::fromUtf8(row.caption), this);
        b->setObjectName(QLatin1String(row.name));
        b->setAutoDefault(false);
        b->setEnabled(false);
        connect(b, &QPushButton::clicked, this, [this, t] { typeClicked(t); });
        types->addWidget(b, t / 3, t % 3);
        m_typeButtons << b;
    }
    // A left press on the animation button opens the picker instead.
    m_typeButtons[AnimationEditor]->installEventFilter(this);
    layout->addLayout(types);

    m_pages = new QStackedWidget(this);
    m_pages->setObjectName(QStringLiteral("pgc1"));
    m_animationPage = new QWidget(m_pages);
    m_animationPage->setObjectName(QStringLiteral("TabSheet1"));
    m_lst1 = new QListWidget(m_animationPage);
    m_lst1->setObjectName(QStringLiteral("lst1"));
    m_lst1->setAccessibleName(QStringLiteral("Animations"));
    auto* animLayout = new QVBoxLayout(m_animationPage);
    animLayout->setContentsMargins(0, 0, 0, 0);
    animLayout->addWidget(m_lst1);
    m_pages->addWidget(m_animationPage);
    m_textPage = buildTextPage();
    m_pages->addWidget(m_textPage);
    m_pages->setFixedHeight(128);
    layout->addWidget(m_pages);

    m_effectLabel = new QLabel(QStringLiteral("Arrivee"), this);
    m_effectLabel->setObjectName(QStringLiteral("Label4"));
    m_lst2 = new QListWidget(this);
    m_lst2->setObjectName(QStringLiteral("lst2"));
    m_lst2->setFixedHeight(64);
    m_effectLabel->setBuddy(m_lst2);
    m_lst2->setAccessibleName(m_effectLabel->text());
    layout->addWidget(m_effectLabel);
    layout->addWidget(m_lst2);
    layout->addWidget(buildOptionPanels());

    auto* bars = new QGridLayout;
    bars->setSpacing(2);
    m_speedLabel = new QLabel(QStringLiteral("Defilement"), this);
    m_speedLabel->setObjectName(QStringLiteral("Label1"));
    m_inTb = stepBar("inTb", this);
    m_speedLabel->setBuddy(m_inTb);
    m_pauseLabel = new QLabel(QStringLiteral("Pause"), this);
    m_pauseLabel->setObjectName(QStringLiteral("Label3"));
    m_stoptb = stepBar("stoptb", this);
    m_pauseLabel->setBuddy(m_stoptb);
    bars->addWidget(m_speedLabel, 0, 0);
    bars->addWidget(m_inTb, 0, 1);
    bars->addWidget(m_pauseLabel, 1, 0);
    bars->addWidget(m_stoptb, 1, 1);
    bars->setColumnStretch(1, 1);
    layout->addLayout(bars);

    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setObjectName(QStringLiteral("OK"));
    m_ok->setAutoDefault(false);
    layout->addWidget(m_ok);
    layout->addStretch(1);

    connect(m_lst1, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { animationChosen(m_lst1->row(item)); });
    connect(m_lst1, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { animationChosen(m_lst1->row(item)); });
    connect(m_lst2, &QListWidget::currentRowChanged, this, [this](int row) {
        if (m_showing || row < 0)
            return;
        const int type = m_state.editor().EditorType;
        edited(m_state.editor().setEffectPosition(row), type == TimeEditor || type == DateEditor);
    });
    connect(m_inTb, &QSlider::valueChanged, this, [this](int v) {
        if (!m_showing)
            edited(m_state.editor().setSpeedPosition(v));
    });
    connect(m_stoptb, &QSlider::valueChanged, this, [this](int v) {
        if (!m_showing)
            edited(m_state.editor().setPausePosition(v));
    });
    connect(m_ok, &QPushButton::clicked, this, [this] {
        if (m_state.editor().commit()) {
            showCurrent();
            emit committed();
        }
    });
}

QWidget* EditorArea::buildTextPage() {
    auto* page = new QWidget(m_pages);
    page->setObjectName(QStringLiteral("TabSheet2"));
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);

    m_edt4 = new QLineEdit(page);
    m_edt4->setObjectName(QStringLiteral("edt4"));
    m_edt4->setReadOnly(true);
    m_edt4->setFocusPolicy(Qt::NoFocus);
    m_edt4->setFrame(false);
    m_memo1 = new QPlainTextEdit(page);
    m_memo1->setObjectName(QStringLiteral("memo1"));
    m_memo1->setReadOnly(true);
    m_memo1->setFixedHeight(40);
    m_memo1->setAccessibleName(QStringLiteral("Sample"));
    m_memo2 = new QPlainTextEdit(page);
    m_memo2->setObjectName(QStringLiteral("Memo2"));
    m_memo2->setTabChangesFocus(true);
    m_memo2->setAccessibleName(QStringLiteral("Text"));
    m_memo2->installEventFilter(this);
    m_edt5 = new QLineEdit(page);
    m_edt5->setObjectName(QStringLiteral("edt5"));
    m_edt6 = new QLineEdit(page);
    m_edt6->setObjectName(QStringLiteral("edt6"));
    for (QLineEdit* e : {m_edt5, m_edt6}) {
        e->setMaxLength(kTwoLineChars);
        e->setAlignment(Qt::AlignCenter);
        e->installEventFilter(this);
    }
    m_edt5->setAccessibleName(QStringLiteral("Line 1"));
    m_edt6->setAccessibleName(QStringLiteral("Line 2"));

    m_sizeRow = new QWidget(page);
    auto* sizes = new QHBoxLayout(m_sizeRow);
    sizes->setContentsMargins(0, 0, 0, 0);
    sizes->setSpacing(2);
    auto* sizeGroup = new QButtonGroup(m_sizeRow);
    const char* sizeNames[] = {"Button7", "Button8", "Button9"};
    const char* sizeTexts[] = {"Petit", "Moyen", "Grand"};
    for (int i = 0; i < 3; ++i) {
        QPushButton* b = smallButton(sizeNames[i], QString::fromUtf8(sizeTexts[i]), m_sizeRow);
        sizeGroup->addButton(b, i);
        sizes->addWidget(b);
        m_sizeButtons << b;
    }
    connect(sizeGroup, &QButtonGroup::idClicked, this, [this](int id) {
        const int type = m_state.editor().EditorType;
        edited(m_state.editor().setSizeClass(kSizeButtonClasses[size_t(id)]),
               type == TimeEditor || type == DateEditor);
    });

    m_styleRow = new QWidget(page);
    auto* style = new QHBoxLayout(m_styleRow);
    style->setContentsMargins(0, 0, 0, 0);
    style->setSpacing(2);
    m_cbb1 = new QComboBox(m_styleRow);
    m_cbb1->setObjectName(QStringLiteral("cbb1"));
    m_cbb1->addItems(
        {QStringLiteral("Petite"), QStringLiteral("Moyenne"), QStringLiteral("Grande")});
    m_cbb1->setAccessibleName(QStringLiteral("Size"));
    style->addWidget(m_cbb1, 1);
    const char* styleNames[] = {"Button4", "Button10", "Button11"};
    const char* styleTexts[] = {"B", "/", "U"};
    for (int i = 0; i < 3; ++i) {
        QPushButton* b = smallButton(styleNames[i], QLatin1String(styleTexts[i]), m_styleRow);
        b->setFixedWidth(26);
        style->addWidget(b);
        m_styleButtons << b;
        connect(b, &QPushButton::toggled, this, [this, i](bool on) {
            if (m_showing)
                return;
            ItemEditor& ed = m_state.editor();
            edited(i == 0 ? ed.setBold(on) : i == 1 ? ed.setItalic(on) : ed.setUnderline(on));
        });
    }
    QFont boldFont = m_styleButtons[0]->font();
    boldFont.setBold(true);
    m_styleButtons[0]->setFont(boldFont);
    m_styleButtons[0]->setAccessibleName(QStringLiteral("Bold"));
    m_styleButtons[1]->setAccessibleName(QStringLiteral("Italic"));
    m_styleButtons[2]->setAccessibleName(QStringLiteral("Underline"));
    connect(m_cbb1, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (!m_showing)
            edited(m_state.editor().setSizeBoxPosition(i));
    });

    m_colourRow = new QWidget(page);
    auto* colours = new QHBoxLayout(m_colourRow);
    colours->setContentsMargins(0, 0, 0, 0);
    colours->setSpacing(2);
    m_img3 = new QComboBox(m_colourRow);
    m_img3->setObjectName(QStringLiteral("img3"));
    m_img3->addItems({QStringLiteral("Texte vert"), QStringLiteral("Texte blanc")});
    m_img7 = new QComboBox(m_colourRow);
    m_img7->setObjectName(QStringLiteral("img7"));
    m_img7->addItems({QStringLiteral("Croix verte"), QStringLiteral("Croix blanche")});
    for (QComboBox* box : {m_img3, m_img7}) {
        QPixmap green(12, 12), white(12, 12);
        green.fill(QColor(0, 255, 0));
        white.fill(Qt::white);
        box->setItemIcon(0, QIcon(green));
        box->setItemIcon(1, QIcon(white));
        colours->addWidget(box);
    }
    m_img3->setAccessibleName(QStringLiteral("Text colour"));
    m_img7->setAccessibleName(QStringLiteral("Cross colour"));
    connect(m_img3, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (!m_showing)
            edited(m_state.editor().setTextColour(i));
    });
    connect(m_img7, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (!m_showing)
            edited(m_state.editor().setCrossColour(i));
    });

    layout->addWidget(m_edt4);
    layout->addWidget(m_memo1);
    layout->addWidget(m_memo2, 1);
    layout->addWidget(m_edt5);
    layout->addWidget(m_edt6);
    layout->addWidget(m_sizeRow);
    layout->addWidget(m_styleRow);
    layout->addWidget(m_colourRow);
    layout->addStretch(0);

    connect(m_memo2, &QPlainTextEdit::textChanged, this, &EditorArea::freeTextTyped);
    connect(m_edt5, &QLineEdit::textEdited, this, [this] { twoLinesTyped(0); });
    connect(m_edt6, &QLineEdit::textEdited, this, [this] { twoLinesTyped(1); });
    return page;
}

QWidget* EditorArea::buildOptionPanels() {
    auto* panels = new QWidget(this);
    auto* grid = new QGridLayout(panels);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(2);
    m_crossOp =
        YesNoChoice(QStringLiteral("CrossOp"), QStringLiteral("Option croix"), &m_rg2, panels);
    m_static = YesNoChoice(QStringLiteral("Pstatic"), QStringLiteral("Statique"), &m_rg1, panels);
    m_inverse =
        YesNoChoice(QStringLiteral("pnlInverSer"), QStringLiteral("Inverser"), &m_cxrdgrp1, panels);
    m_colour = YesNoChoice(QStringLiteral("pnl20"), QStringLiteral("Couleur"), &m_cxrdgrp2, panels);
    grid->addWidget(m_crossOp, 0, 0);
    grid->addWidget(m_inverse, 0, 1);
    grid->addWidget(m_static, 1, 0);
    grid->addWidget(m_colour, 1, 1);

    connect(m_rg2, &QButtonGroup::idClicked, this,
            [this](int id) { edited(m_state.editor().setCross(id == 0)); });
    connect(m_rg1, &QButtonGroup::idClicked, this, [this](int id) {
        edited(m_state.editor().setStatic(id == 0), m_state.editor().EditorType == DateEditor);
    });
    connect(m_cxrdgrp1, &QButtonGroup::idClicked, this, [this](int id) {
        const bool ok = m_state.editor().setInverse(id == 0);
        showCurrent();
        if (ok)
            emit inverseChanged(id == 0);
    });
    connect(m_cxrdgrp2, &QButtonGroup::idClicked, this,
            [this](int id) { edited(m_state.editor().setColourOption(id == 0)); });
    return panels;
}

void EditorArea::setTypeButtonsEnabled(bool on) {
    for (QPushButton* b : m_typeButtons)
        b->setEnabled(on);
}

void EditorArea::applyMessages(const QString& language) {
    m_edt4->setText(Messages::text("Typetext"));
    m_lst2->setAccessibleName(m_effectLabel->text());
    const QString fourth = translationFile(language).readString(
        QStringLiteral("Translations"), QStringLiteral("tpform.cbb1Items.3"),
        QStringLiteral("Très grande"));
    if (m_cbb1->count() > 3) {
        const QSignalBlocker block(m_cbb1);
        m_cbb1->setItemText(3, fourth);
    }
    m_cbb1->setProperty("fourthEntry", fourth);
}

bool EditorArea::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_typeButtons[AnimationEditor] && event->type() == QEvent::MouseButtonPress) {
        auto* press = static_cast<QMouseEvent*>(event);
        if (press->button() == Qt::LeftButton && m_typeButtons[AnimationEditor]->isEnabled()) {
            emit pickerRequested();
            return true;
        }
    }
    if (event->type() != QEvent::KeyPress)
        return QGroupBox::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (watched == m_memo2 && (key == Qt::Key_Return || key == Qt::Key_Enter) &&
        m_state.editor().EditorType == FreeTextEditor)
        return true; // Enter starts no new line in a free text
    if (watched == m_edt5 || watched == m_edt6) {
        const int field = watched == m_edt5 ? 0 : 1;
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Right ||
            key == Qt::Key_Left || key == Qt::Key_Up || key == Qt::Key_Down) {
            QLineEdit* edit = field == 0 ? m_edt5 : m_edt6;
            const TwoLineKey k = key == Qt::Key_Right  ? TwoLineKey::Right
                                 : key == Qt::Key_Left ? TwoLineKey::Left
                                 : key == Qt::Key_Up   ? TwoLineKey::Up
                                 : key == Qt::Key_Down ? TwoLineKey::Down
                                                       : TwoLineKey::Enter;
            const TwoLineCursor at{field, edit->cursorPosition()};
            const TwoLineCursor to = MoveTwoLineCursor(m_edt5->text(), m_edt6->text(), at, k);
            if (to.field != field) {
                QLineEdit* target = to.field == 0 ? m_edt5 : m_edt6;
                target->setFocus();
                target->setCursorPosition(to.column);
                return true;
            }
        }
    }
    return QGroupBox::eventFilter(watched, event);
}

void EditorArea::typeClicked(int editorType) {
    ItemEditor& ed = m_state.editor();
    if (!m_state.model().DutyMode)
        return;
    if (editorType == AnimationEditor) {
        m_lst1->clear();
        m_lst1->addItems(m_state.catalog().names);
        m_pages->setCurrentWidget(m_animationPage);
        if (m_lst1->count() > 0) {
            m_lst1->setCurrentRow(0);
            animationChosen(0);
        }
        return;
    }
    const bool ok = ed.prepareItem(kTypeButtons[editorType].nameint);
    if (editorType == FreeTextEditor && m_cbb1->count() == 3) {
        const QSignalBlocker block(m_cbb1);
        m_cbb1->addItem(m_cbb1->property("fourthEntry").toString());
    }
    showCurrent();
    if (ok)
        emit itemEdited();
}

void EditorArea::animationChosen(int row) {
    if (row < 0 || row >= m_state.catalog().names.size() || !m_state.model().DutyMode)
        return;
    const bool ok = m_state.editor().chooseAnimation(row + 1, m_state.catalog().names[row],
                                                     AnimationLimit(*m_state.model().DutyMode));
    if (!ok)
        return; // at the limit nothing happens
    showCurrent();
    emit itemEdited();
}

void EditorArea::edited(bool accepted, bool infoFile) {
    showCurrent();
    if (!accepted)
        return;
    if (infoFile)
        emit infoFileRequested();
    else
        emit itemEdited();
}

void EditorArea::freeTextTyped() {
    if (m_showing)
        return;
    ItemEditor& ed = m_state.editor();
    const QString typed = m_memo2->toPlainText();
    bool ok = false;
    if (ed.EditorType == FreeTextEditor) {
        ok = ed.setFreeText(typed);
        // A text longer than a program file holds is refused: the hint
        // above the text says why the last keys did nothing.
        QPalette hint = m_edt4->palette();
        hint.setColor(QPalette::Text, ok ? QColor(Qt::black) : QColor(255, 0, 0));
        m_edt4->setPalette(hint);
        m_edt4->setText(Messages::text(ok ? "Typetext" : "strlenError"));
    } else if (ed.EditorType == TwoLineTextEditor) {
        const auto lines = SplitTwoLines(TwoLineMemoText(typed));
        ok = ed.setTwoLines(lines[0], lines[1]);
    }
    edited(ok);
}

void EditorArea::twoLinesTyped(int field) {
    if (m_showing)
        return;
    QLineEdit* edit = field == 0 ? m_edt5 : m_edt6;
    const QString filtered = FilterTwoLineInput(edit->text());
    if (filtered != edit->text()) {
        const int pos = std::min<int>(edit->cursorPosition(), int(filtered.size()));
        edit->setText(filtered); // discarded characters leave no trace
        edit->setCursorPosition(pos);
    }
    const QString first = m_edt5->text(), second = m_edt6->text();
    edited(m_state.editor().setTwoLines(first, second));
    const TwoLineCursor at{field, edit->cursorPosition()};
    const TwoLineCursor to = MoveTwoLineCursor(
        first, second, at, field == 0 ? TwoLineKey::Character : TwoLineKey::Emptied);
    if (to.field != field) {
        QLineEdit* target = to.field == 0 ? m_edt5 : m_edt6;
        target->setFocus();
        target->setCursorPosition(to.column);
    }
}

void EditorArea::setEffectNames(const QStringList& names) {
    m_effectNames = names;
    m_lst2->clear();
}

void EditorArea::fillEffectList(int offered) {
    if (m_lst2->count() == offered)
        return;
    m_lst2->clear();
    for (int i = 0; i < offered; ++i)
        m_lst2->addItem(m_effectNames.value(i, QStringLiteral("Arrivée %1").arg(i + 1)));
}

void EditorArea::setSpeedBarEnabled() {
    const ProgramModel& m = m_state.model();
    const ItemEditor& ed = m_state.editor();
    const ProgramItem& it = m.item(m.CurrentItem);
    const bool still = ed.panels().staticOption && it.Check_BB == 1;
    const bool enteringText = ed.EditorType == FreeTextEditor && it.inmodeint == 1;
    m_inTb->setEnabled(!still && !enteringText);
}

void EditorArea::showCurrent() {
    m_showing = true;
    ProgramModel& m = m_state.model();
    const ItemEditor& ed = m_state.editor();
    const bool hasItem = m.DutyMode && m.CurrentItem >= 0 && m.CurrentItem < m.itemCount();
    const int type = ed.EditorType;
    for (int t = 0; t < m_typeButtons.size(); ++t) {
        QPalette pal = m_typeButtons[t]->palette();
        pal.setColor(QPalette::ButtonText,
                     hasItem && t == type ? kCurrentTypeColour : QColor(Qt::black));
        m_typeButtons[t]->setPalette(pal);
    }
    const EditorPanels& p = ed.panels();
    if (type == AnimationEditor) {
        if (m_lst1->count() == 0)
            m_lst1->addItems(m_state.catalog().names);
        m_pages->setCurrentWidget(m_animationPage);
    } else {
        m_pages->setCurrentWidget(m_textPage);
    }
    const bool info = type == TimeEditor || type == DateEditor || type == TemperatureEditor;
    m_memo1->setVisible(info);
    m_sizeRow->setVisible(p.sizeButtons);
    m_edt4->setVisible(type == FreeTextEditor);
    m_styleRow->setVisible(type == FreeTextEditor);
    m_memo2->setVisible(type == FreeTextEditor || type == TwoLineTextEditor);
    m_edt5->setVisible(type == TwoLineTextEditor);
    m_edt6->setVisible(type == TwoLineTextEditor);
    m_colourRow->setVisible(p.crossOption);
    const int offered = p.effects < 0 ? ed.effectCount : p.effects;
    fillEffectList(offered);
    m_effectLabel->setVisible(offered > 0);
    m_lst2->setVisible(offered > 0);
    m_static->setVisible(p.staticOption);
    m_crossOp->setVisible(p.crossOption);
    m_inverse->setVisible(p.crossOption);
    m_colour->setVisible(p.colourOption);
    m_speedLabel->setVisible(p.speed);
    m_inTb->setVisible(p.speed);
    m_pauseLabel->setVisible(p.pause);
    m_stoptb->setVisible(p.pause);
    m_ok->setEnabled(hasItem && m.selected().pending);

    const QList<QWidget*> optionControls{m_lst2,    m_crossOp,  m_static, m_inverse,
                                         m_colour,  m_inTb,     m_stoptb, m_colourRow,
                                         m_sizeRow, m_styleRow, m_cbb1};
    if (!hasItem) {
        for (QWidget* w : optionControls)
            w->setEnabled(false);
        for (QWidget* w : {static_cast<QWidget*>(m_memo2), static_cast<QWidget*>(m_edt5),
                           static_cast<QWidget*>(m_edt6), static_cast<QWidget*>(m_lst1)})
            w->setEnabled(false);
        m_showing = false;
        return;
    }
    const ProgramItem& it = m.item(m.CurrentItem);
    // A text item without text shows its option panels greyed.
    const bool usable = !(IsTextType(it.nameint) && it.datastring.isEmpty());
    for (QWidget* w : optionControls)
        w->setEnabled(usable);
    for (QWidget* w : {static_cast<QWidget*>(m_memo2), static_cast<QWidget*>(m_edt5),
                       static_cast<QWidget*>(m_edt6), static_cast<QWidget*>(m_lst1)})
        w->setEnabled(true);
    m_styleRow->setEnabled(true);
    m_cbb1->setEnabled(true);

    const int position = PositionFromEffectCode(it.inmodeint);
    m_lst2->setCurrentRow(position < offered ? position : -1);
    const bool largeClock = (type == TimeEditor || type == TemperatureEditor) && it.showlab_1 == 64;
    if (largeClock)
        m_lst2->setEnabled(false);
    m_inTb->setValue(Speedchange(0, it.inspeed));
    m_stoptb->setValue(Speedchange(1, it.stoptime));
    check(m_rg1, it.Check_BB == 1);
    check(m_rg2, (it.showlab & 0x0F) != 0);
    check(m_cxrdgrp1, (it.fontbold & 0x10) != 0);
    check(m_cxrdgrp2, it.dirstr == QLatin1String("0"));
    if (type == AnimationEditor) {
        m_colour->setEnabled(usable && ed.colourOptionOffered());
        if (it.nameint - 1 < m_lst1->count())
            m_lst1->setCurrentRow(it.nameint - 1);
    }
    m_img3->setCurrentIndex(it.InfoColor & 1);
    m_img7->setCurrentIndex((it.InfoColor >> 1) & 1);
    const QDateTime now = QDateTime::currentDateTime();
    if (type == DateEditor)
        m_memo1->setPlainText(dateText(now, it.Check_BB != 0));
    else if (type == TimeEditor)
        m_memo1->setPlainText(QStringLiteral("12:30"));
    else if (type == TemperatureEditor)
        m_memo1->setPlainText(QStringLiteral("25°C "));
    const int sizeButton = sizeButtonOf(it.showlab_1);
    for (int i = 0; i < m_sizeButtons.size(); ++i)
        m_sizeButtons[i]->setChecked(i == sizeButton);

    if (type == FreeTextEditor || type == TwoLineTextEditor) {
        QString shown = it.datastring;
        shown.remove(QLatin1Char('\r'));
        if (type == TwoLineTextEditor && shown.trimmed().isEmpty())
            shown.clear();
        if (m_memo2->toPlainText() != shown) {
            m_memo2->setPlainText(shown);
            m_memo2->moveCursor(QTextCursor::End);
        }
        QFont font(QStringLiteral("Arial"));
        font.setPointSize(it.fontsize == 17 ? 16 : std::max<int>(int(it.fontsize), 8));
        font.setBold((it.fontbold & 0x0F) != 0);
        font.setItalic(it.fontItalic != 0);
        font.setUnderline(it.fontunderline != 0);
        m_memo2->setFont(type == FreeTextEditor ? font : QFont(QStringLiteral("Monospace")));
        m_cbb1->setCurrentIndex(sizeBoxPosition(it.fontsize));
        m_styleButtons[0]->setChecked((it.fontbold & 0x0F) != 0);
        m_styleButtons[1]->setChecked(it.fontItalic != 0);
        m_styleButtons[2]->setChecked(it.fontunderline != 0);
        const auto lines = SplitTwoLines(it.datastring);
        if (type == TwoLineTextEditor) {
            // A new two-line item holds one blank: the fields show nothing.
            const QString first = lines[0] == QLatin1String(" ") ? QString() : lines[0];
            if (m_edt5->text() != first)
                m_edt5->setText(first);
            if (m_edt6->text() != lines[1])
                m_edt6->setText(lines[1]);
        }
    }
    setSpeedBarEnabled();
    m_showing = false;
}

} // namespace cross
