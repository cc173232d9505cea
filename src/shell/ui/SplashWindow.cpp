/*
 * Builds the borderless start window, with a sign view beside the caption from the settings file
 * and the application version, and drives the sign from a preview engine playing the clock's
 * entry. The constructor starts the engine at the current time and runs a timer that advances it
 * and repaints the sign at the engine's interval. showSettled stops that timer and advances the
 * engine on simulated time until the entry is over, so the still picture does not depend on how
 * long the window has been open.
 */
#include "shell/ui/SplashWindow.h"

#include "render/ui/SignView.h"
#include "settings/DataFolder.h"
#include "settings/IniFile.h"
#include "settings/SettingsKeys.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace cross {

SplashWindow::SplashWindow(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("frmStart"));
    setFixedSize(618, 206);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(20, 60, 30));
    pal.setColor(QPalette::WindowText, Qt::white);
    setPalette(pal);

    m_sign = new SignView(this);
    m_sign->setObjectName(QStringLiteral("Image1"));
    // The sign's corners get the window's own background colour, so they match the dark green
    // around it.
    m_sign->setCornerColour(pal.color(QPalette::Window));
    auto* title = new QLabel(
        settingText(IniDocument::load(DataFolder::settingsFile()), kSystem, "Caption"), this);
    title->setObjectName(QStringLiteral("Label1"));
    QFont big = title->font();
    big.setPointSize(26);
    big.setBold(true);
    title->setFont(big);
    auto* version = new QLabel(QCoreApplication::applicationVersion(), this);
    version->setObjectName(QStringLiteral("Label2"));
    auto* text = new QVBoxLayout;
    text->addStretch(1);
    text->addWidget(title);
    text->addWidget(version);
    text->addStretch(1);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 1, 24, 1);
    layout->addWidget(m_sign);
    layout->addSpacing(24);
    layout->addLayout(text, 1);

    // The clock's entry mode 13 drops the characters in one at a time.
    PreviewItem clock;
    clock.nameint = TimeType;
    clock.inmodeint = 13;
    clock.inspeed = 3;
    clock.stoptime = 1;
    clock.showlab_1 = 48;
    clock.showlab = 1;
    m_engine.start(clock, QDateTime::currentDateTime(), false, false);
    // The first grid is painted now, so the sign is not blank until the first timeout.
    m_sign->setGrid(m_engine.grid(), m_engine.colours());
    m_timer = new QTimer(this);
    connect(m_timer, &QTimer::timeout, this, [this] {
        m_engine.tick(QDateTime::currentDateTime());
        m_sign->setGrid(m_engine.grid(), m_engine.colours());
    });
    m_timer->start(m_engine.intervalMs());

    // The window's centre is placed on the centre of the primary screen's available area; with no
    // primary screen it keeps its position.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void SplashWindow::showSettled() {
    // The timer is stopped first so no real-time tick can interleave with the simulated ones
    // below.
    m_timer->stop();
    QDateTime now = QDateTime::currentDateTime();
    // The entry is over when the clock's pause begins; a bound in case an
    // effect never pauses.
    for (int tick = 0; tick < 2000; ++tick) {
        // Simulated time moves one engine interval per step; at 50 ms a step, the 2000-step bound
        // covers 100 seconds of effect.
        now = now.addMSecs(m_engine.intervalMs());
        const PreviewTick t = m_engine.tick(now);
        if (t.pauseStarted || t.ended)
            break;
    }
    // The sign is repainted once, with whatever frame the loop stopped on.
    m_sign->setGrid(m_engine.grid(), m_engine.colours());
}

} // namespace cross
