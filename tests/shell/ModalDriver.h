#pragma once

// Answers each modal window as it comes up, by its object name, and notes
// which came up. Windows without an answer are closed (as Escape does).
#include <QAbstractButton>
#include <QApplication>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>
#include <map>

namespace crosstest {

class ModalDriver {
  public:
    using Answer = std::function<void(QWidget* window)>;
    std::map<QString, Answer> answers;
    QStringList shown;
    bool closeOthers = true;

    ModalDriver() {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { look(); });
        m_timer.start(5);
    }

  private:
    void look() {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == m_last)
            return;
        m_last = modal;
        if (!modal)
            return;
        shown << modal->objectName();
        const auto answer = answers.find(modal->objectName());
        if (answer != answers.end())
            answer->second(modal);
        else if (closeOthers)
            QTest::keyClick(modal, Qt::Key_Escape);
        // A window answered and closed may come up again before this looks
        // once more.
        if (!modal->isVisible())
            m_last = nullptr;
    }

    QTimer m_timer;
    QWidget* m_last = nullptr;
};

inline void clickButton(QWidget* window, const char* button) {
    auto* b = window->findChild<QAbstractButton*>(QLatin1String(button));
    ASSERT_NE(b, nullptr) << button;
    QTest::mouseClick(b, Qt::LeftButton);
}

} // namespace crosstest
