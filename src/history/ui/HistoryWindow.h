#pragma once

#include "common/ProgramKind.h"
#include "history/HistoryActions.h"
#include "history/HistoryListModel.h"

#include <QDialog>
#include <array>
#include <functional>

class QLabel;
class QPushButton;
class QTableView;

namespace cross {

// The history window `HistoryWindow` ("History"): the recorded sends, newest
// first (`DBGrid1`: `HISTORYTIME`, `HISTORYNAME`, how it ended and what each
// display received), the restore button `btn1`, the resend button
// `btnResend` (the entry again to the displays that missed it), the
// clear-all button `btnBitBtn3`, and the hidden restore
// actions `Button1` (newest of both programs), `Button2` (newest normal
// program), `Button3` (newest duty program) that texts from another
// process press. Shown without blocking. A view over the history: restores
// are the run's commands, asked for by signals; what could not be restored
// is told (`report`), never left to look restored.
class HistoryWindow : public QDialog {
    Q_OBJECT
  public:
    explicit HistoryWindow(HistoryDatabase& db, QWidget* parent = nullptr);
    ~HistoryWindow() override;

    // The yes/no question ("no" preselected) and the message box;
    // replaceable where nobody answers.
    void setQuestion(std::function<bool(const QString&)> ask) { m_ask = std::move(ask); }
    void setMessage(std::function<void(const QString&)> tell) { m_tell = std::move(tell); }

    // What the "History" menu command and the texts from another process
    // ask: shown if it is not, in front or not.
    void showRequested(bool toFront);
    // Restoring and clearing are possible (no exchange runs): the restore
    // and clear-all buttons are usable.
    void setChangesEnabled(bool enabled);
    // Entries were restored: the window closes and tells what could not be
    // restored.
    void report(const QList<cross::EntryRestore>& done);
    // The history was cleared (or could not be): the list again, or why.
    void cleared(const cross::HistoryResult& result);
    // The column titles and the entries' kind names in the language of
    // `Messages`: on every show, and when the language changes while the
    // window stands open.
    void applyMessages();

    HistoryListModel& list() { return *m_model; }

  signals:
    // The restore button on the entry of `row`.
    void restoreRequested(const cross::HistoryListRow& row);
    // The resend button on the entry of `row`: again to the displays that
    // missed it.
    void resendRequested(const cross::HistoryListRow& row);
    // A hidden restore action.
    void newestRequested(cross::NewestRestore which);
    // The clear-all button, after its question.
    void clearRequested();

  protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    void refresh();
    void restoreSelected();
    void resendSelected();
    void clearAll();
    // The resend button is usable when changes are and the selected entry
    // has a display that missed something.
    void followSelection();

    HistoryDatabase& m_db;
    HistoryListModel* m_model = nullptr;
    bool m_changesEnabled = true;
    std::function<bool(const QString&)> m_ask;
    std::function<void(const QString&)> m_tell;

    QTableView* m_grid = nullptr;
    QLabel* m_error = nullptr;
    QPushButton* m_restore = nullptr;
    QPushButton* m_resend = nullptr;
    QPushButton* m_clearAll = nullptr;
    std::array<QPushButton*, 3> m_hidden{};
    // Texts kept in hidden labels so they are translated with the window.
    QLabel* m_askClear = nullptr;
    QLabel* m_notRestored = nullptr;
    QLabel* m_notCleared = nullptr;
    QLabel* m_notRead = nullptr;
};

} // namespace cross
