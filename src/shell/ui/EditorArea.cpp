/*
 * Shows the run's editor view for the current item and sends every change the user makes to the
 * controls back to the Desk. build() and its helpers create the type buttons, the animation and
 * text pages, the effect list, the yes/no panels, the speed and pause bars and OK, and connect
 * each control to the Desk. follow() runs at construction and on each Desk::changed, and refills
 * every control from Desk::editorView(). m_showing is true for the whole of that refill, so the
 * change signals the refill fires are dropped by setOption() and the typing handlers instead of
 * going back to the Desk. The event filter turns a left press on the animation button into
 * pickerRequested, and moves the cursor between the two one-line fields.
 */
#include "shell/ui/EditorArea.h"

#include "programs/EditorView.h"
#include "programs/ItemEditor.h"
#include "settings/IniFile.h"
#include "settings/Localization.h"
#include "settings/ui/SpokenName.h"
#include "settings/ui/WindowTranslator.h"
#include "settings/ui/YesNoChoice.h"
#include "shell/Desk.h"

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
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>

#include <algorithm>

namespace cross {

namespace {

// Object name and French caption of one type button; the row's place in kTypeButtons is the editor
// type that the button chooses.
struct TypeButtonRow {
    const char* name;
    const char* caption;
};
// The type buttons by editor type.
constexpr TypeButtonRow kTypeButtons[] = {
    {"btn1", "Animation"},   {"btn2", "Heure"}, {"btn3", "Date"},
    {"btn4", "Température"}, {"btn5", "Texte"}, {"btn6", "2 lignes"},
};

// Caption colour of the button for the type that follow() highlights.
const QColor kCurrentTypeColour(0, 128, 0);

// The speed and pause bars: five steps, 1 to 5. Each value is passed to the run as the option
// unchanged.
QSlider* stepBar(const char* name, QWidget* parent) {
    auto* bar = new QSlider(Qt::Horizontal, parent);
    bar->setObjectName(QLatin1String(name));
    bar->setRange(1, 5);
    bar->setPageStep(1);
    bar->setTickPosition(QSlider::TicksBelow);
    return bar;
}

// A checkable push button 22 pixels high, used for the size and style rows. It is not an
// auto-default button, so it does not become the default button that Enter would press.
QPushButton* smallButton(const char* name, const QString& text, QWidget* parent) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    b->setCheckable(true);
    b->setAutoDefault(false);
    b->setFixedHeight(22);
    return b;
}

// Checks "yes" (button id 0) or "no" (button id 1). setChecked does not emit idClicked, so no
// option is sent.
void check(QButtonGroup* group, bool yes) {
    group->button(yes ? 0 : 1)->setChecked(true);
}

// A yes/no option panel as the editor view has it.
void showYesNo(QWidget* panel, QButtonGroup* group, bool shown, bool enabled, bool yes) {
    panel->setVisible(shown);
    panel->setEnabled(enabled);
    // A checked state set here goes no further than the panel, because the group's idClicked
    // signal comes only from clicks.
    check(group, yes);
}

// The effect list: as tall as all its rows, so no effect hides behind a
// scroll bar where the window has room; only a window too small for it
// takes rows away, down to the first few, and the list scrolls.
class EffectListWidget : public QListWidget {
  public:
    using QListWidget::QListWidget;
    // Preferred height fits every row. For example, 6 effects at 20 pixels a row with a 1-pixel
    // frame give 6*20+2 = 122.
    QSize sizeHint() const override { return {QListWidget::sizeHint().width(), heightOf(count())}; }
    QSize minimumSizeHint() const override {
        // Minimum height fits at most kRowsKept rows. With the same numbers that is 4*20+2 = 82,
        // and a list with 2 rows needs only 2*20+2.
        return {QListWidget::minimumSizeHint().width(), heightOf(std::min(count(), kRowsKept))};
    }

  private:
    static constexpr int kRowsKept = 4;
    // Every row is taken to be as tall as the first. An empty list uses the font height instead,
    // so the frame alone is not its whole height.
    int heightOf(int rows) const {
        const int row = count() > 0 ? sizeHintForRow(0) : fontMetrics().height();
        return rows * row + 2 * frameWidth();
    }
};

// The list's texts in row order. follow() compares them with the view's names so that a list whose
// rows are unchanged is not cleared, and keeps its selection and scroll position.
QStringList listTexts(const QListWidget* list) {
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->text();
    return texts;
}

} // namespace

// build() must come first because follow() writes to every control. The first follow() shows the
// Desk's current state before any change signal arrives.
EditorArea::EditorArea(Desk& desk, QWidget* parent) : QGroupBox(parent), m_desk(desk) {
    setObjectName(QStringLiteral("Area_B"));
    build();
    connect(&desk, &Desk::changed, this, &EditorArea::follow);
    follow();
}

void EditorArea::build() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 4, 6, 6);
    layout->setSpacing(4);

    // The raised title panel at the top of the area.
    m_title = new QLabel(QStringLiteral("INFORMATION"), this);
    m_title->setObjectName(QStringLiteral("pnl13"));
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setFrameShape(QFrame::Panel);
    m_title->setFrameShadow(QFrame::Raised);
    layout->addWidget(m_title);

    auto* types = new QGridLayout;
    types->setSpacing(2);
    // Two rows of three buttons: t/3 is the row and t%3 the column, so type 4 sits in row 1,
    // column 1. Each button starts disabled until follow() enables it from the view.
    for (int t = 0; t < 6; ++t) {
        const TypeButtonRow& row = kTypeButtons[t];
        auto* b = new QPushButton(QString::fromUtf8(row.caption), this);
        b->setObjectName(QLatin1String(row.name));
        b->setAutoDefault(false);
        b->setEnabled(false);
        // A click asks the run for editor type t. A left mouse press on the animation button never
        // reaches this, because eventFilter() takes it.
        connect(b, &QPushButton::clicked, this, [this, t] { m_desk.chooseType(t); });
        types->addWidget(b, t / 3, t % 3);
        m_typeButtons << b;
    }
    // A left press on the animation button opens the picker instead.
    m_typeButtons[AnimationEditor]->installEventFilter(this);
    layout->addLayout(types);

    // The stack holds the animation list page and the text page. follow() picks between them with
    // setCurrentWidget.
    m_pages = new QStackedWidget(this);
    m_pages->setObjectName(QStringLiteral("pgc1"));
    m_animationPage = new QWidget(m_pages);
    m_animationPage->setObjectName(QStringLiteral("TabSheet1"));
    m_lst1 = new QListWidget(m_animationPage);
    m_lst1->setObjectName(QStringLiteral("lst1"));
    SetSpokenName(m_lst1, "SpokenAnimations");
    auto* animLayout = new QVBoxLayout(m_animationPage);
    animLayout->setContentsMargins(0, 0, 0, 0);
    animLayout->addWidget(m_lst1);
    m_pages->addWidget(m_animationPage);
    m_textPage = buildTextPage();
    m_pages->addWidget(m_textPage);
    // The pages keep the design's 128 pixels and take the room a larger
    // window gives, for a longer text or animation list.
    m_pages->setMinimumHeight(128);
    // An Ignored vertical policy makes the layout disregard the stack's own height hint, so the
    // stack gets whatever the stretch factor of 1 gives it, but never less than 128 pixels.
    m_pages->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Ignored);
    layout->addWidget(m_pages, 1);

    // The effect list and its label. follow() hides both when the view lists no effects.
    m_effectLabel = new QLabel(QStringLiteral("Arrivee"), this);
    m_effectLabel->setObjectName(QStringLiteral("Label4"));
    m_lst2 = new EffectListWidget(this);
    m_lst2->setObjectName(QStringLiteral("lst2"));
    m_lst2->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    m_effectLabel->setBuddy(m_lst2);
    // The list's accessible name is the label text. applyMessages() sets it again without the
    // mnemonic once the texts are translated.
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
    // Only the slider column stretches, so the labels keep their width and the bars take the rest.
    bars->setColumnStretch(1, 1);
    layout->addLayout(bars);

    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setObjectName(QStringLiteral("OK"));
    m_ok->setAutoDefault(false);
    layout->addWidget(m_ok);

    // A mouse click and keyboard activation both choose the animation in that row.
    connect(m_lst1, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { m_desk.chooseAnimation(m_lst1->row(item)); });
    connect(m_lst1, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { m_desk.chooseAnimation(m_lst1->row(item)); });
    // clear() in follow() leaves the current row at -1. A negative row is never sent as an effect.
    connect(m_lst2, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0)
            setOption(ItemOption::Effect, row);
    });
    connect(m_inTb, &QSlider::valueChanged, this,
            [this](int v) { setOption(ItemOption::Speed, v); });
    connect(m_stoptb, &QSlider::valueChanged, this,
            [this](int v) { setOption(ItemOption::Pause, v); });
    // OK goes straight to the Desk. It is not subject to the m_showing check.
    connect(m_ok, &QPushButton::clicked, &m_desk, &Desk::commitItem);
}

// Programmatic setValue, setCurrentIndex, setChecked and setCurrentRow in follow() fire the same
// signals a user does. Without this check follow() would send the view's own values back to the
// run, and each of them could raise another Desk::changed in the middle of the refill.
void EditorArea::setOption(ItemOption option, int value) {
    if (!m_showing)
        m_desk.setOption(option, value);
}

QWidget* EditorArea::buildTextPage() {
    auto* page = new QWidget(m_pages);
    page->setObjectName(QStringLiteral("TabSheet2"));
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);

    // The hint line above the text: read-only, without a frame and never focused, so it reads like
    // a label. showTextHint() recolours it.
    m_edt4 = new QLineEdit(page);
    m_edt4->setObjectName(QStringLiteral("edt4"));
    m_edt4->setReadOnly(true);
    m_edt4->setFocusPolicy(Qt::NoFocus);
    m_edt4->setFrame(false);
    // The sample of a date, time or temperature. It is read-only and follow() replaces it whole on
    // every refill.
    m_memo1 = new QPlainTextEdit(page);
    m_memo1->setObjectName(QStringLiteral("memo1"));
    m_memo1->setReadOnly(true);
    // The sample of a date, time or temperature fills the page: no empty band
    // under it.
    m_memo1->setMinimumHeight(40);
    SetSpokenName(m_memo1, "SpokenSample");
    // The text the user types. Tab moves focus rather than inserting a tab character.
    m_memo2 = new QPlainTextEdit(page);
    m_memo2->setObjectName(QStringLiteral("Memo2"));
    m_memo2->setTabChangesFocus(true);
    SetSpokenName(m_memo2, "SpokenText");
    // Filtered so that Enter can be swallowed for a free text (see eventFilter()).
    m_memo2->installEventFilter(this);
    m_edt5 = new QLineEdit(page);
    m_edt5->setObjectName(QStringLiteral("edt5"));
    m_edt6 = new QLineEdit(page);
    m_edt6->setObjectName(QStringLiteral("edt6"));
    // The two one-line fields hold at most kTwoLineChars characters each. Their arrow and Enter
    // keys go through eventFilter() first.
    for (QLineEdit* e : {m_edt5, m_edt6}) {
        e->setMaxLength(kTwoLineChars);
        e->setAlignment(Qt::AlignCenter);
        e->installEventFilter(this);
    }
    SetSpokenName(m_edt5, "SpokenLine1");
    SetSpokenName(m_edt6, "SpokenLine2");

    m_sizeRow = new QWidget(page);
    auto* sizes = new QHBoxLayout(m_sizeRow);
    sizes->setContentsMargins(0, 0, 0, 0);
    sizes->setSpacing(2);
    // Button ids 0 to 2 (small, medium, large) are sent unchanged as the Size option.
    auto* sizeGroup = new QButtonGroup(m_sizeRow);
    const char* sizeNames[] = {"Button7", "Button8", "Button9"};
    const char* sizeTexts[] = {"Petit", "Moyen", "Grand"};
    for (int i = 0; i < 3; ++i) {
        QPushButton* b = smallButton(sizeNames[i], QString::fromUtf8(sizeTexts[i]), m_sizeRow);
        sizeGroup->addButton(b, i);
        sizes->addWidget(b);
        m_sizeButtons << b;
    }
    connect(sizeGroup, &QButtonGroup::idClicked, this,
            [this](int id) { setOption(ItemOption::Size, id); });

    m_styleRow = new QWidget(page);
    auto* style = new QHBoxLayout(m_styleRow);
    style->setContentsMargins(0, 0, 0, 0);
    style->setSpacing(2);
    // Three fixed entries. follow() appends the fourth from the "fourthEntry" property, or removes
    // entries, as the view's sizeBoxEntries asks.
    m_sizes = new QComboBox(m_styleRow);
    m_sizes->setObjectName(QStringLiteral("cbb1"));
    m_sizes->addItems(
        {QStringLiteral("Petite"), QStringLiteral("Moyenne"), QStringLiteral("Grande")});
    SetSpokenName(m_sizes, "SpokenSize");
    style->addWidget(m_sizes, 1);
    const char* styleNames[] = {"Button4", "Button10", "Button11"};
    const char* styleTexts[] = {"B", "/", "U"};
    for (int i = 0; i < 3; ++i) {
        QPushButton* b = smallButton(styleNames[i], QLatin1String(styleTexts[i]), m_styleRow);
        b->setFixedWidth(26);
        style->addWidget(b);
        m_styleButtons << b;
        // toggled also fires when follow() calls setChecked; setOption() drops those. Button i
        // maps to Bold, Italic or Underline, and on/off becomes 1/0.
        connect(b, &QPushButton::toggled, this, [this, i](bool on) {
            constexpr ItemOption kStyles[] = {ItemOption::Bold, ItemOption::Italic,
                                              ItemOption::Underline};
            setOption(kStyles[i], on ? 1 : 0);
        });
    }
    // The "B" button shows its own caption in bold.
    QFont boldFont = m_styleButtons[0]->font();
    boldFont.setBold(true);
    m_styleButtons[0]->setFont(boldFont);
    SetSpokenName(m_styleButtons[0], "SpokenBold");
    SetSpokenName(m_styleButtons[1], "SpokenItalic");
    SetSpokenName(m_styleButtons[2], "SpokenUnderline");
    connect(m_sizes, &QComboBox::currentIndexChanged, this,
            [this](int i) { setOption(ItemOption::SizeBox, i); });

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
    // Both boxes get the same swatches: entry 0 a green 12-pixel square, entry 1 a white one. The
    // index is sent as TextColour or CrossColour.
    for (QComboBox* box : {m_img3, m_img7}) {
        QPixmap green(12, 12), white(12, 12);
        green.fill(QColor(0, 255, 0));
        white.fill(Qt::white);
        box->setItemIcon(0, QIcon(green));
        box->setItemIcon(1, QIcon(white));
        colours->addWidget(box);
    }
    SetSpokenName(m_img3, "SpokenTextColour");
    SetSpokenName(m_img7, "SpokenCrossColour");
    connect(m_img3, &QComboBox::currentIndexChanged, this,
            [this](int i) { setOption(ItemOption::TextColour, i); });
    connect(m_img7, &QComboBox::currentIndexChanged, this,
            [this](int i) { setOption(ItemOption::CrossColour, i); });

    // Order on the page, top to bottom: hint, sample, text, the two lines, then the size, style
    // and colour rows.
    layout->addWidget(m_edt4);
    // Whichever of the sample and the text is shown takes the page's room,
    // however tall the window makes it.
    layout->addWidget(m_memo1, 1);
    layout->addWidget(m_memo2, 1);
    layout->addWidget(m_edt5);
    layout->addWidget(m_edt6);
    layout->addWidget(m_sizeRow);
    layout->addWidget(m_styleRow);
    layout->addWidget(m_colourRow);
    layout->addStretch(0);

    // textChanged also fires on setPlainText in follow(); freeTextTyped() returns early while
    // m_showing is set.
    connect(m_memo2, &QPlainTextEdit::textChanged, this, &EditorArea::freeTextTyped);
    // textEdited comes only from user edits, so setText in follow() and twoLinesTyped() does not
    // call back here. The argument is the field index, 0 or 1.
    connect(m_edt5, &QLineEdit::textEdited, this, [this] { twoLinesTyped(0); });
    connect(m_edt6, &QLineEdit::textEdited, this, [this] { twoLinesTyped(1); });
    return page;
}

QWidget* EditorArea::buildOptionPanels() {
    auto* panels = new QWidget(this);
    auto* grid = new QGridLayout(panels);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(2);
    // Each YesNoChoice call returns its panel and writes the panel's yes/no button group into the
    // pointer it is given. The four panels sit in a 2-by-2 grid.
    m_crossOp = YesNoChoice(QStringLiteral("CrossOp"), QStringLiteral("Option croix"),
                            &m_crossAnswer, panels);
    m_static =
        YesNoChoice(QStringLiteral("Pstatic"), QStringLiteral("Statique"), &m_staticAnswer, panels);
    m_inverse =
        YesNoChoice(QStringLiteral("pnlInverSer"), QStringLiteral("Inverser"), &m_cxrdgrp1, panels);
    m_colour = YesNoChoice(QStringLiteral("pnl20"), QStringLiteral("Couleur"), &m_cxrdgrp2, panels);
    grid->addWidget(m_crossOp, 0, 0);
    grid->addWidget(m_inverse, 0, 1);
    grid->addWidget(m_static, 1, 0);
    grid->addWidget(m_colour, 1, 1);

    // Each group: "yes" is button 0.
    const std::pair<QButtonGroup*, ItemOption> groups[] = {{m_crossAnswer, ItemOption::Cross},
                                                           {m_staticAnswer, ItemOption::Static},
                                                           {m_cxrdgrp1, ItemOption::Inverse},
                                                           {m_cxrdgrp2, ItemOption::ColourVersion}};
    // A click on id 0 ("yes") sends 1 and any other id sends 0, for the option paired with that
    // group.
    for (const auto& [group, option] : groups)
        connect(group, &QButtonGroup::idClicked, this,
                [this, option](int id) { setOption(option, id == 0 ? 1 : 0); });
    return panels;
}

// The hint gets its translated text. The effect list's accessible name is the label text with its
// mnemonic removed.
void EditorArea::applyMessages(const QString& language) {
    m_edt4->setText(Messages::text("Typetext"));
    m_lst2->setAccessibleName(withoutMnemonic(m_effectLabel->text()));
    // The fourth size entry comes from the language's translation file, or the given French text
    // when the key is absent.
    const QString fourth = translationFile(language).readString(
        QStringLiteral("Translations"), QStringLiteral("tpform.cbb1Items.3"),
        QStringLiteral("Très grande"));
    // The entry is renamed in place only while the box shows four entries. Signals are blocked so
    // that the renaming sends nothing to the run.
    if (m_sizes->count() > 3) {
        const QSignalBlocker block(m_sizes);
        m_sizes->setItemText(3, fourth);
    }
    // Kept on the box so that follow() can add the fourth entry later under its translated text.
    m_sizes->setProperty("fourthEntry", fourth);
}

bool EditorArea::eventFilter(QObject* watched, QEvent* event) {
    // A left press on the enabled animation button emits pickerRequested and is consumed, so the
    // button never sees the press and never emits clicked for it.
    if (watched == m_typeButtons[AnimationEditor] && event->type() == QEvent::MouseButtonPress) {
        auto* press = static_cast<QMouseEvent*>(event);
        if (press->button() == Qt::LeftButton && m_typeButtons[AnimationEditor]->isEnabled()) {
            emit pickerRequested();
            return true;
        }
    }
    // Only key presses are handled below; every other event passes through unchanged.
    if (event->type() != QEvent::KeyPress)
        return QGroupBox::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    // The press is swallowed only when the current editor type is the free text. For any other
    // type, Enter still inserts a line break in the memo.
    if (watched == m_memo2 && (key == Qt::Key_Return || key == Qt::Key_Enter) &&
        m_desk.editor().editorType() == FreeTextEditor)
        return true; // Enter starts no new line in a free text
    // Arrow and Enter keys in the two lines are put to MoveTwoLineCursor with the current field
    // and cursor column. The key is consumed only when the result lies in the other field, which
    // then takes focus at the returned column. Otherwise the line edit handles the key as usual,
    // for example moving its cursor within its own text.
    if (watched == m_edt5 || watched == m_edt6) {
        const int field = watched == m_edt5 ? 0 : 1;
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Right ||
            key == Qt::Key_Left || key == Qt::Key_Up || key == Qt::Key_Down) {
            QLineEdit* edit = field == 0 ? m_edt5 : m_edt6;
            // Return and the keypad Enter both become TwoLineKey::Enter.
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

// Skipped while follow() refills the memo.
void EditorArea::freeTextTyped() {
    if (m_showing)
        return;
    const QString typed = m_memo2->toPlainText();
    const int type = m_desk.editor().editorType();
    // A free text goes to the run whole. When the run refuses it, the hint is drawn as refused.
    if (type == FreeTextEditor) {
        const bool accepted = m_desk.setFreeText(typed);
        showTextHint(m_desk.editorView(), !accepted);
    } else if (type == TwoLineTextEditor) {
        const auto lines = SplitTwoLines(TwoLineMemoText(typed));
        m_desk.setTwoLines(lines[0], lines[1]);
    }
}

void EditorArea::showTextHint(const EditorView& v, bool refused) {
    // A text longer than a program file holds is refused: the hint says why
    // the last keys did nothing. One wider than the sign is kept as typed,
    // and the hint says after which words the sign stops and why.
    QString text = Messages::text("Typetext");
    if (refused) {
        text = Messages::text("strlenError");
    } else if (v.textCut) {
        // Only the last 24 characters of a long shown text go into the hint. A 30-character text
        // appears as "…" plus its last 24 characters, and a 20-character text appears whole.
        constexpr int kTailShown = 24;
        const QString tail =
            v.text.size() > kTailShown ? QStringLiteral("…") + v.text.right(kTailShown) : v.text;
        text = Messages::text("TextCutAt").arg(tail);
    }
    QPalette hint = m_edt4->palette();
    // Red for a refused or cut text, black otherwise. The colour is set every time, so the red
    // goes away once the text fits again.
    hint.setColor(QPalette::Text, refused || v.textCut ? QColor(255, 0, 0) : QColor(Qt::black));
    m_edt4->setPalette(hint);
    m_edt4->setText(text);
    m_edt4->setToolTip(text);
    // Cursor at 0 so that the start of a hint wider than the field stays in view.
    m_edt4->setCursorPosition(0);
    // In the text itself, what the sign does not show is marked.
    QList<QTextEdit::ExtraSelection> marks;
    if (v.textCut) {
        QTextEdit::ExtraSelection beyond;
        beyond.cursor = QTextCursor(m_memo2->document());
        // The mark runs from the length of the shown text to the end of the memo. When the memo
        // holds 50 characters and the sign shows 40, characters 40 to 49 get a pink background and
        // strike-through.
        beyond.cursor.setPosition(int(v.text.size()));
        beyond.cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
        beyond.format.setBackground(QColor(255, 205, 205));
        beyond.format.setFontStrikeOut(true);
        marks << beyond;
    }
    // Set even when empty, so that marks from an earlier cut text are cleared.
    m_memo2->setExtraSelections(marks);
}

// Skipped while follow() sets the fields.
void EditorArea::twoLinesTyped(int field) {
    if (m_showing)
        return;
    QLineEdit* edit = field == 0 ? m_edt5 : m_edt6;
    // When the filter drops characters, the text is replaced and the cursor is kept but clamped. A
    // cursor at 5 in a result of 3 characters goes to 3. setText does not emit textEdited, so this
    // does not call back here.
    const QString filtered = FilterTwoLineInput(edit->text());
    if (filtered != edit->text()) {
        const int pos = std::min<int>(edit->cursorPosition(), int(filtered.size()));
        edit->setText(filtered); // discarded characters leave no trace
        edit->setCursorPosition(pos);
    }
    const QString first = m_edt5->text(), second = m_edt6->text();
    // Both lines are sent together, whichever one changed.
    m_desk.setTwoLines(first, second);
    const TwoLineCursor at{field, edit->cursorPosition()};
    // After typing in the first line (Character) or editing the second (Emptied),
    // MoveTwoLineCursor may place the cursor in the other field. Focus follows only when it does.
    const TwoLineCursor to = MoveTwoLineCursor(
        first, second, at, field == 0 ? TwoLineKey::Character : TwoLineKey::Emptied);
    if (to.field != field) {
        QLineEdit* target = to.field == 0 ? m_edt5 : m_edt6;
        target->setFocus();
        target->setCursorPosition(to.column);
    }
}

void EditorArea::follow() {
    // Set until the end so that every signal fired by the refill below is dropped, not sent to the
    // run.
    m_showing = true;
    const EditorView v = m_desk.editorView();
    // Outside editing the whole area, children included, is disabled.
    setEnabled(v.editing);
    for (int t = 0; t < m_typeButtons.size(); ++t) {
        m_typeButtons[t]->setEnabled(v.typeButtons[t]);
        // The current type's caption is green; a disabled button keeps the
        // style's grey.
        QPalette pal = m_typeButtons[t]->palette();
        // Only the Active and Inactive palette groups are recoloured. The Disabled group is left
        // alone, so a disabled button keeps the style's grey.
        const QColor caption = t == v.highlightedType ? kCurrentTypeColour : QColor(Qt::black);
        pal.setColor(QPalette::Active, QPalette::ButtonText, caption);
        pal.setColor(QPalette::Inactive, QPalette::ButtonText, caption);
        m_typeButtons[t]->setPalette(pal);
    }

    m_pages->setCurrentWidget(v.animationPage ? m_animationPage : m_textPage);
    // The list is rebuilt only when the names differ, which keeps its scroll position.
    if (listTexts(m_lst1) != v.animationNames) {
        m_lst1->clear();
        m_lst1->addItems(v.animationNames);
    }
    m_lst1->setEnabled(v.animationListEnabled);
    // A negative row leaves the current selection as it is.
    if (v.animationRow >= 0)
        m_lst1->setCurrentRow(v.animationRow);

    m_memo1->setVisible(v.sampleShown);
    m_memo1->setPlainText(v.sampleText);
    m_edt4->setVisible(v.hintShown);
    m_memo2->setVisible(v.textShown);
    m_memo2->setEnabled(v.textEnabled);
    // Keys typed past what the sign shows stay in the memo.
    const QString& typed = v.textCut ? v.typedText : v.text;
    // The memo is replaced only when its text differs, so echoing back what the user just typed
    // does not move the cursor. After a replacement the cursor goes to the end.
    if (v.textShown && m_memo2->toPlainText() != typed) {
        m_memo2->setPlainText(typed);
        m_memo2->moveCursor(QTextCursor::End);
    }
    // follow() always shows the hint as not refused. The refused hint is drawn only by
    // freeTextTyped().
    if (v.hintShown)
        showTextHint(v, false);
    // An empty family keeps the memo's current family, with the view's size and style applied to
    // it.
    QFont font(v.fontFamily.isEmpty() ? m_memo2->font().family() : v.fontFamily);
    font.setPointSize(v.fontPointSize);
    font.setBold(v.bold);
    font.setItalic(v.italic);
    font.setUnderline(v.underline);
    m_memo2->setFont(font);
    m_edt5->setVisible(v.twoLinesShown);
    m_edt6->setVisible(v.twoLinesShown);
    for (QLineEdit* e : {m_edt5, m_edt6})
        e->setEnabled(v.textEnabled);
    // Each line is set only when it differs, which leaves the cursor of the line being typed in
    // alone.
    if (m_edt5->text() != v.firstLine)
        m_edt5->setText(v.firstLine);
    if (m_edt6->text() != v.secondLine)
        m_edt6->setText(v.secondLine);
    m_sizeRow->setVisible(v.sizeButtonsShown);
    m_sizeRow->setEnabled(v.optionsEnabled);
    for (int i = 0; i < m_sizeButtons.size(); ++i)
        m_sizeButtons[i]->setChecked(i == v.sizeButton);
    m_styleRow->setVisible(v.styleShown);
    m_styleRow->setEnabled(v.styleEnabled);
    // Entries are removed from the end down to sizeBoxEntries. A box short of entries gets one
    // entry, the stored fourth: 4 entries with a view of 3 drop the last, and 3 with a view of 4
    // get it back.
    while (m_sizes->count() > v.sizeBoxEntries)
        m_sizes->removeItem(m_sizes->count() - 1);
    if (m_sizes->count() < v.sizeBoxEntries)
        m_sizes->addItem(m_sizes->property("fourthEntry").toString());
    m_sizes->setCurrentIndex(v.sizeBoxPosition);
    m_styleButtons[0]->setChecked(v.bold);
    m_styleButtons[1]->setChecked(v.italic);
    m_styleButtons[2]->setChecked(v.underline);
    m_colourRow->setVisible(v.coloursShown);
    m_colourRow->setEnabled(v.optionsEnabled);
    m_img3->setCurrentIndex(v.textColour);
    m_img7->setCurrentIndex(v.crossColour);

    // New rows change the list's size hints, so updateGeometry() lets the layout resize it.
    if (listTexts(m_lst2) != v.effects) {
        m_lst2->clear();
        m_lst2->addItems(v.effects);
        m_lst2->updateGeometry(); // its height follows its rows
    }
    // With no effects the label and list are hidden together.
    m_effectLabel->setVisible(!v.effects.isEmpty());
    m_lst2->setVisible(!v.effects.isEmpty());
    m_lst2->setEnabled(v.effectsEnabled);
    m_lst2->setCurrentRow(v.effectPosition);
    m_speedLabel->setVisible(v.speedShown);
    m_inTb->setVisible(v.speedShown);
    m_inTb->setEnabled(v.speedEnabled);
    m_inTb->setValue(v.speed);
    m_pauseLabel->setVisible(v.pauseShown);
    m_stoptb->setVisible(v.pauseShown);
    m_stoptb->setEnabled(v.optionsEnabled);
    m_stoptb->setValue(v.pause);
    showYesNo(m_static, m_staticAnswer, v.staticShown, v.optionsEnabled, v.staticOn);
    showYesNo(m_crossOp, m_crossAnswer, v.crossShown, v.optionsEnabled, v.crossOn);
    // The inverse panel appears and disappears with the cross panel; both use crossShown.
    showYesNo(m_inverse, m_cxrdgrp1, v.crossShown, v.optionsEnabled, v.inverseOn);
    // Unlike the other panels, the colour panel has its own enabled flag.
    showYesNo(m_colour, m_cxrdgrp2, v.colourShown, v.colourEnabled, v.colourYes);
    m_ok->setEnabled(v.okEnabled);
    // From here on, control changes reach the run again.
    m_showing = false;
}

} // namespace cross
