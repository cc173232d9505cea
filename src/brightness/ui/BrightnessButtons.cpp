/*
 * Builds the four brightness picture buttons and, in the quick variant, ties them to the stored
 * settings. The base widget lays out one tool button per entry of kButtons, optionally above a
 * caption, and reports clicks through chosen(index). BitmapSeltct redraws every icon, so at most
 * one is highlighted. QuickBrightnessButtons handles its own chosen signal. It saves the choice
 * for the program m_kind() reports and highlights it, or on failure reloads the stored choice and
 * emits saveFailed.
 */
#include "brightness/ui/BrightnessButtons.h"

#include "brightness/BrightnessSettings.h"
#include "brightness/ui/BrightnessPictures.h"
#include "settings/IniFile.h"

#include <QBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <array>
#include <string_view>

namespace cross {

namespace {
struct ButtonDef {
    std::string_view name;
    std::string_view hint;
};
// Entry order fixes the index 0..3 used for the object name, the picture and the value chosen
// emits; hint is both tooltip and caption.
constexpr std::array<ButtonDef, 4> kButtons{{
    {"btn7", "Automatique"},
    {"btn8", "Faible"},
    {"btn9", "Normale"},
    {"btn10", "Forte"},
}};
constexpr int kPictureSize = 48;
} // namespace

BrightnessButtons::BrightnessButtons(QWidget* parent, Qt::Orientation orientation, bool captions)
    : QWidget(parent) {
    auto* layout = new QBoxLayout(
        orientation == Qt::Horizontal ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom, this);
    layout->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < 4; ++i) {
        // The view's data and size are passed explicitly because a string_view need not end in a
        // null.
        const QString name = QString::fromUtf8(kButtons[size_t(i)].hint.data(),
                                               qsizetype(kButtons[size_t(i)].hint.size()));
        auto* b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(kButtons[size_t(i)].name));
        b->setToolTip(name);
        b->setIconSize(QSize(kPictureSize, kPictureSize));
        b->setAutoRaise(true);
        // i is captured by value, so each button emits its own index.
        connect(b, &QToolButton::clicked, this, [this, i] { emit chosen(i); });
        m_buttons[size_t(i)] = b;
        if (!captions) {
            layout->addWidget(b);
            continue;
        }
        auto* column = new QVBoxLayout;
        auto* caption = new QLabel(name, this);
        caption->setObjectName(QStringLiteral("Label%1").arg(i + 1));
        caption->setAlignment(Qt::AlignCenter);
        column->addWidget(b, 0, Qt::AlignHCenter);
        column->addWidget(caption);
        layout->addLayout(column);
    }
    // -1 matches no index, so all four pictures start plain.
    BitmapSeltct(-1);
}

void BrightnessButtons::BitmapSeltct(int flag) {
    m_highlighted = flag;
    for (int i = 0; i < 4; ++i)
        m_buttons[size_t(i)]->setIcon(QIcon(BrightnessPicture(i, i == flag, kPictureSize)));
}

QuickBrightnessButtons::QuickBrightnessButtons(QString settingsPath,
                                               std::function<ProgramKind()> kind, QWidget* parent,
                                               Qt::Orientation orientation)
    : BrightnessButtons(parent, orientation), m_path(std::move(settingsPath)),
      m_kind(std::move(kind)) {
    connect(this, &BrightnessButtons::chosen, this, [this](int index) {
        if (QuickBrightnessButton(index, m_kind(), m_path)) {
            BitmapSeltct(index);
            return;
        }
        // Nothing was saved: keep showing what the settings hold.
        refresh();
        emit saveFailed();
    });
    refresh();
}

void QuickBrightnessButtons::refresh() {
    // The file is read and m_kind() asked at each call, so the highlight follows whichever program
    // applies now.
    BitmapSeltct(readBrightness(IniDocument::load(m_path), m_kind()).index());
}

} // namespace cross
