#pragma once

#include <QDialog>
#include <functional>

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace cross {

class Desk;
struct RunLogLine;

// The log window `frmLog` (`redt2`): a view over the run log, one line per
// exchange of every send of the run (and the upgrade's lines), the bytes
// of each folded in when "Show the bytes" is ticked. It says how many lines
// it keeps; its Save button writes the log to a text file.
class LogWindow : public QDialog {
    Q_OBJECT
  public:
    explicit LogWindow(Desk& desk, QWidget* parent = nullptr);

    // The file dialog of the Save button: the chosen path, empty when
    // cancelled; replaceable where nobody answers.
    void setChooseFile(std::function<QString(const QString& proposed)> choose) {
        m_chooseFile = std::move(choose);
    }
    void setMessage(std::function<void(const QString&)> tell) { m_tell = std::move(tell); }
    // The texts made from messages, in the language of `Messages`.
    void applyMessages();
    void save();

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void rebuild();
    void lineAdded(const RunLogLine& line);

    Desk& m_desk;
    std::function<QString(const QString&)> m_chooseFile;
    std::function<void(const QString&)> m_tell;
    QPlainTextEdit* m_text = nullptr;
    QCheckBox* m_bytes = nullptr;
    QLabel* m_keeps = nullptr;
    QPushButton* m_save = nullptr;
    qsizetype m_shown = 0; // lines appended since the last rebuild
};

} // namespace cross
