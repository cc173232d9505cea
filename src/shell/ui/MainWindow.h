#pragma once

#include "render/PreviewDirector.h"

#include <QMainWindow>

class QAction;
class QLabel;
class QPushButton;

namespace cross {

class Desk;
class EditorArea;
class PreviewTimers;
class ProgramArea;
class SignPreview;

// The main window (`MainWindow`): the sign preview and the program buttons
// (`Area_A`), the item editor (`Area_B`), the two programs (`Area_C`), the
// menus and the preview timers. A view over the run: it shows the run's
// state and hands every command to it; the windows it opens are routed by
// the entry sequence (DesktopWindows).
class MainWindow : public QMainWindow {
    Q_OBJECT
  public:
    explicit MainWindow(Desk& desk, QWidget* parent = nullptr);
    ~MainWindow() override;

    Desk& desk() { return m_desk; }
    EditorArea* editorArea() const { return m_editor; }
    ProgramArea* programArea() const { return m_programs; }
    // A menu entry by its object name (`BrightMenu`, `History1`, ...).
    QAction* menuEntry(const char* name) const;

    // `FormShow`, run once before the window is first shown.
    void FormShow();
    // Translates the texts that come from messages (preview buttons, yes/no
    // captions, the text hint) after the windows were translated.
    void applyMessages(const QString& language);
    // A second start of the program: this window and its open dialog come
    // to the front.
    void bringToFront();
    // `btn14` and `menu_FAQ`: the FAQ document of the interface language.
    void openFaq();

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    // Sizes the window for its contents within the screen's room.
    void fitToScreen();
    QWidget* buildAreaA();
    void buildMenus();
    // Shows the run's state: which controls are usable, the preview's play.
    void follow();
    void showPreview(const PreviewUpdate& update);
    // A command refused while an exchange runs: said without stopping the
    // exchange's waits.
    void showRefusal(const QString& reason);

    Desk& m_desk;
    PreviewTimers* m_timers = nullptr;
    bool m_shown = false;

    SignPreview* m_preview = nullptr;
    EditorArea* m_editor = nullptr;
    ProgramArea* m_programs = nullptr;
    QPushButton* m_start = nullptr;
    QPushButton* m_dutyProgram = nullptr;
    QPushButton* m_openProgram = nullptr;
    QPushButton* m_faq = nullptr;
    QLabel* m_banner = nullptr;
    // The menu entries usable only while no exchange runs, and those that
    // also need a program.
    QList<QAction*> m_idleEntries;
    QAction* m_saveMenu = nullptr;
    QAction* m_undoMenu = nullptr;
    QAction* m_redoMenu = nullptr;
    QAction* m_pickerMenu = nullptr;
};

} // namespace cross
