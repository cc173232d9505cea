#pragma once

#include "history/HistoryActions.h"
#include "history/HistoryListModel.h"
#include "programs/ProgramKind.h"

#include <QDialog>
#include <array>
#include <functional>
#include <memory>

class QLabel;
class QPushButton;
class QTableView;

namespace cross {

// What the history window asks of the rest of the desktop program.
struct HistoryWindowHooks {
    // A program entry was restored into the program model: the main window
    // shows that program for editing.
    std::function<void(ProgramKind kind)> programRestored;
    // The restore button restored an entry: its displays are the ones the
    // next sends offer (`RestoredFromHistory`).
    std::function<void(const QStringList& displays)> displaysRestored;
    // The main window's command that follows a restore.
    std::function<void(HistoryFollowUp followUp)> followUp;
};

// The history window `TfrmHistory` ("History"): the recorded sends, newest
// first (`DBGrid1`: `HISTORYTIME`, `HISTORYNAME`), the restore button
// `btn1`, the clear-all button `btnBitBtn3`, and the hidden restore
// actions `Button1` (newest of both programs), `Button2` (newest normal
// program), `Button3` (newest duty program) that texts from another
// process press. Shown without blocking. What could not be restored is
// told, never left to look restored.
class TfrmHistory : public QDialog {
    Q_OBJECT
  public:
    explicit TfrmHistory(std::unique_ptr<HistoryActions> actions, QWidget* parent = nullptr);
    ~TfrmHistory() override;

    void setHooks(HistoryWindowHooks hooks) { m_hooks = std::move(hooks); }
    // The yes/no question ("no" preselected) and the message box;
    // replaceable where nobody answers.
    void setQuestion(std::function<bool(const QString&)> ask) { m_ask = std::move(ask); }
    void setMessage(std::function<void(const QString&)> tell) { m_tell = std::move(tell); }

    // What the "History" menu command and the texts from another process
    // ask: shown if it is not, in front or not, then the hidden button
    // `pressed` (1..3) pressed, if any.
    void request(bool toFront, int pressed);
    // The column titles and the entries' kind names in the language of
    // `Messages`: on every show, and when the language changes while the
    // window stands open.
    void applyMessages();

    HistoryActions& actions() { return *m_actions; }
    HistoryListModel& list() { return *m_model; }

  protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    void refresh();
    void btn1Click();
    void btnBitBtn3Click();
    void restoreNewest(NewestRestore which);
    // Shows the restored programs in the main window and tells what could
    // not be restored.
    void report(const QList<EntryRestore>& done);

    std::unique_ptr<HistoryActions> m_actions;
    HistoryListModel* m_model = nullptr;
    HistoryWindowHooks m_hooks;
    std::function<bool(const QString&)> m_ask;
    std::function<void(const QString&)> m_tell;

    QTableView* m_grid = nullptr;
    QLabel* m_error = nullptr;
    QPushButton* m_btn1 = nullptr;
    QPushButton* m_btnBitBtn3 = nullptr;
    std::array<QPushButton*, 3> m_hidden{};
    // Texts kept in hidden labels so they are translated with the window.
    QLabel* m_askClear = nullptr;
    QLabel* m_notRestored = nullptr;
    QLabel* m_notCleared = nullptr;
    QLabel* m_notRead = nullptr;
};

} // namespace cross
