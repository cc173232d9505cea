#pragma once

#include <QList>
#include <QLocale>
#include <QPair>
#include <QString>
#include <QStringList>
#include <array>
#include <string_view>

namespace cross {

class IniDocument;

// Every user message comes from the translation file of the chosen language
// under a fixed key of section `Message` or `NewMessage`.
struct MessageKey {
    std::string_view key;
    std::string_view section;
};

inline constexpr std::array kMessageKeys{
    MessageKey{"Sending", "Message"},
    MessageKey{"AnswerError", "Message"},
    MessageKey{"SendingOk", "Message"},
    MessageKey{"DeleteALL", "Message"},
    MessageKey{"SystemMSG", "Message"},
    MessageKey{"Typetext", "Message"},
    MessageKey{"Savehint", "Message"},
    MessageKey{"Sendhint", "Message"},
    MessageKey{"YES_NO", "Message"},
    MessageKey{"StartPreview", "Message"},
    MessageKey{"StopPreview", "Message"},
    MessageKey{"nofile", "Message"},
    MessageKey{"NoAnswer", "Message"},
    MessageKey{"SetError", "Message"},
    MessageKey{"portSetError", "Message"},
    MessageKey{"portopenError", "Message"},
    MessageKey{"strlenError", "Message"},
    MessageKey{"settimeok", "Message"},
    MessageKey{"ReadFAQ", "Message"},
    MessageKey{"selectAfun", "Message"},
    MessageKey{"Title_a", "Message"},
    MessageKey{"Title_b", "Message"},
    MessageKey{"Title_c", "Message"},
    MessageKey{"Title_d", "Message"},
    MessageKey{"ProgramName", "NewMessage"},
    MessageKey{"ProgramCName", "NewMessage"},
    MessageKey{"AskSavetext", "NewMessage"},
    MessageKey{"HISTORYTIME", "NewMessage"},
    MessageKey{"HISTORYNAME", "NewMessage"},
    // The opening-hours help (%1 the closed-day button, %2 the switch-off
    // box, as labelled) and the buttons of each day's row.
    MessageKey{"AskTimeClose", "NewMessage"},
    MessageKey{"HoursClosedDay", "NewMessage"},
    MessageKey{"HoursClosedDayHint", "NewMessage"},
    MessageKey{"HoursCopyDay", "NewMessage"},
    MessageKey{"HoursCopyDayHint", "NewMessage"},
    // An item's date window as read: non-stop (%1 start, %2 end, each day
    // and time) or every day (%1 %2 first and last day, %3 %4 the times).
    MessageKey{"DateWindowNonStop", "NewMessage"},
    MessageKey{"DateWindowDaily", "NewMessage"},
    // A free text wider than the sign: where it stops (%1 the last
    // characters shown).
    MessageKey{"TextCutAt", "NewMessage"},
    MessageKey{"AskSaveClose", "NewMessage"},
    MessageKey{"NoDisplay", "NewMessage"},
    MessageKey{"BadDisplay", "NewMessage"},
    MessageKey{"NotSaved", "NewMessage"},
    MessageKey{"NotOpened", "NewMessage"},
    MessageKey{"NotRecorded", "NewMessage"},
    MessageKey{"EndNotRecorded", "NewMessage"},
    MessageKey{"SendStopped", "NewMessage"},
    MessageKey{"EmptyProgramSent", "NewMessage"},
    MessageKey{"TickDisplays", "NewMessage"},
    MessageKey{"TooManyDisplays", "NewMessage"},
    MessageKey{"Busy", "NewMessage"},
    // A port this user may not open: what is wrong, what to do (%1 the
    // device, %2 its group), and the mark of such a port in a list.
    MessageKey{"PortNoRights", "NewMessage"},
    MessageKey{"PortRightsReplug", "NewMessage"},
    MessageKey{"PortRightsRelogin", "NewMessage"},
    MessageKey{"PortRightsGroup", "NewMessage"},
    MessageKey{"PortRightsRule", "NewMessage"},
    MessageKey{"PortNoAccess", "NewMessage"},
    // The other port troubles: the connection lost, the transmitter gone
    // during a send, a port that does not exist, no transmitter at all.
    MessageKey{"PortLost", "NewMessage"},
    MessageKey{"PortVanished", "NewMessage"},
    MessageKey{"PortMissing", "NewMessage"},
    MessageKey{"PortNoDriver", "NewMessage"},
    // The history list's result column.
    MessageKey{"HISTORYRESULT", "NewMessage"},
    MessageKey{"HistorySent", "NewMessage"},
    MessageKey{"HistoryFailed", "NewMessage"},
    MessageKey{"HistoryUnfinished", "NewMessage"},
    // A send's account: the names of its steps, what it does now, how
    // each display came out.
    MessageKey{"StepSync", "NewMessage"},
    MessageKey{"StepClock", "NewMessage"},
    MessageKey{"StepBrightness", "NewMessage"},
    MessageKey{"StepOpeningHours", "NewMessage"},
    MessageKey{"StepSwitchOff", "NewMessage"},
    MessageKey{"StepSwitchOn", "NewMessage"},
    MessageKey{"StepDutyPeriods", "NewMessage"},
    MessageKey{"StepProgram", "NewMessage"},
    MessageKey{"StepStartDisplay", "NewMessage"},
    MessageKey{"SendTo", "NewMessage"},
    MessageKey{"SendToAll", "NewMessage"},
    MessageKey{"SendItem", "NewMessage"},
    MessageKey{"SendAttempt", "NewMessage"},
    MessageKey{"SendCancelling", "NewMessage"},
    MessageKey{"SendCancelled", "NewMessage"},
    MessageKey{"SendCancelledAt", "NewMessage"},
    MessageKey{"SendDisplayOk", "NewMessage"},
    MessageKey{"SendDisplayMissed", "NewMessage"},
    MessageKey{"SendDisplayNothing", "NewMessage"},
    // Why a display missed a step: an item of the program cannot be sent;
    // the send stopped before the step was made.
    MessageKey{"ItemNotSendable", "NewMessage"},
    MessageKey{"StepNotSent", "NewMessage"},
    // The text bitmaps of an item could not be written (%1 why).
    MessageKey{"BitmapNotWritten", "NewMessage"},
    // The history list's column of what each display received (%1 the
    // serial, %2 the steps it missed).
    MessageKey{"HISTORYDISPLAYS", "NewMessage"},
    MessageKey{"HistoryDisplayOk", "NewMessage"},
    MessageKey{"HistoryDisplayMissed", "NewMessage"},
    MessageKey{"HistoryDisplayNothing", "NewMessage"},
    // The run log: a send begins (%1 its displays), an attempt of a record
    // was not answered, how many lines it keeps (%1), a save that failed.
    MessageKey{"LogSendStarts", "NewMessage"},
    MessageKey{"LogAttemptFailed", "NewMessage"},
    MessageKey{"LogKeeps", "NewMessage"},
    MessageKey{"LogNotSaved", "NewMessage"},
    // What the link says of a failed reply, beside the outcome: the wait
    // (%1 ms) that ran out, or how many bytes came (%1).
    MessageKey{"NoAnswerWithin", "NewMessage"},
    MessageKey{"TooManyBytesAnswered", "NewMessage"},
    // The diagnostics file (%1 its path, %2 why it was not written).
    MessageKey{"DiagnosticsNotSaved", "NewMessage"},
    MessageKey{"DiagnosticsSaved", "NewMessage"},
    MessageKey{"FolderMissing", "NewMessage"},
    MessageKey{"IsAFolder", "NewMessage"},
    // The week at a glance: its title (%1 first day, %2 last day), the kinds
    // of time it shows, and the conflicts it flags.
    MessageKey{"WeekTitle", "NewMessage"},
    MessageKey{"WeekOpen", "NewMessage"},
    MessageKey{"WeekNonStop", "NewMessage"},
    MessageKey{"WeekSwitchOff", "NewMessage"},
    MessageKey{"WeekDuty", "NewMessage"},
    MessageKey{"WeekAlways", "NewMessage"},
    MessageKey{"WeekDaily", "NewMessage"},
    MessageKey{"WeekNoItem", "NewMessage"},
    MessageKey{"WeekToCheck", "NewMessage"},
    MessageKey{"WeekNothingToCheck", "NewMessage"},
    MessageKey{"WeekDutyDuringOpening", "NewMessage"},
    MessageKey{"WeekWindowEnded", "NewMessage"},
    MessageKey{"WeekSwitchOffDuringOpening", "NewMessage"},
    MessageKey{"WeekNotPrinted", "NewMessage"},
    // A duty rota read from a calendar file: where a bad file is at fault
    // (%1 the line, %2 what is wrong there) and what can be wrong.
    MessageKey{"RotaLine", "NewMessage"},
    MessageKey{"RotaFileUnreadable", "NewMessage"},
    MessageKey{"RotaBinary", "NewMessage"},
    MessageKey{"RotaEmpty", "NewMessage"},
    MessageKey{"RotaNotCalendar", "NewMessage"},
    MessageKey{"RotaCalendarFirst", "NewMessage"},
    MessageKey{"RotaClosesNothing", "NewMessage"},
    MessageKey{"RotaWrongEnd", "NewMessage"},
    MessageKey{"RotaOutside", "NewMessage"},
    MessageKey{"RotaUnreadableLine", "NewMessage"},
    MessageKey{"RotaNeverClosed", "NewMessage"},
    MessageKey{"RotaCalendarErrors", "NewMessage"},
    MessageKey{"RotaNoStart", "NewMessage"},
    MessageKey{"RotaUnknownZone", "NewMessage"},
    MessageKey{"RotaEndsBeforeStart", "NewMessage"},
    MessageKey{"RotaNothingToCome", "NewMessage"},
    // Shown while the last confirmation of a send is awaited.
    MessageKey{"PleaseWait", "NewMessage"},
    // The about window's line naming the data folder (%1).
    MessageKey{"AboutDataFolder", "NewMessage"},
    // The transmitter's driver missing: what is wrong, the invitation to
    // read the installation procedure (%1 the link) and the link's word.
    MessageKey{"DriverMissing", "NewMessage"},
    MessageKey{"DriverProcedure", "NewMessage"},
    MessageKey{"DriverLinkWord", "NewMessage"},
    // The status window's advice when a sign does not answer, and its last
    // line naming the support contact (%1), left out when none is set.
    MessageKey{"TroubleAdvice", "NewMessage"},
    MessageKey{"TroubleContact", "NewMessage"},
    // What a screen reader says for controls without a caption.
    MessageKey{"SpokenAnimations", "NewMessage"},
    MessageKey{"SpokenSample", "NewMessage"},
    MessageKey{"SpokenText", "NewMessage"},
    MessageKey{"SpokenLine1", "NewMessage"},
    MessageKey{"SpokenLine2", "NewMessage"},
    MessageKey{"SpokenSize", "NewMessage"},
    MessageKey{"SpokenBold", "NewMessage"},
    MessageKey{"SpokenItalic", "NewMessage"},
    MessageKey{"SpokenUnderline", "NewMessage"},
    MessageKey{"SpokenTextColour", "NewMessage"},
    MessageKey{"SpokenCrossColour", "NewMessage"},
    MessageKey{"SpokenLog", "NewMessage"},
    MessageKey{"SpokenSignPreview", "NewMessage"},
    MessageKey{"SpokenAnimationNumber", "NewMessage"},
    MessageKey{"SpokenAppearance", "NewMessage"},
    MessageKey{"SpokenDisplays", "NewMessage"},
};

// The `Message` keys the template export writes, in its order.
inline constexpr std::array<std::string_view, 9> kTemplateMessageKeys{
    "nofile",    "Sending",      "NoAnswer",      "AnswerError", "SetError",
    "SendingOk", "portSetError", "portopenError", "strlenError"};

// The language whose texts stand in for a message the active language lacks.
inline constexpr std::string_view kFallbackLanguage = "FRANCAIS";

// Process-wide message texts: empty until the first load, replaced at every
// load. A key missing from the language keeps its previous text; one that is
// still empty takes the fallback language's text.
class Messages {
  public:
    static QString text(std::string_view key);
    static void set(std::string_view key, const QString& value);
    static void clear();
    // Reads every message key from the translation file of `language`.
    static void load(const QString& language);
    // The language of the last `load`: the one the windows are translated
    // into. Empty before any.
    static QString language();
    static void loadFrom(const IniDocument& file, const IniDocument& fallback);
};

// A message in the language in force, or its key where no language has it.
QString MessageText(std::string_view key);
// One message as a translation file has it (empty when it has none).
QString messageIn(const IniDocument& file, std::string_view key);

// "language/" + name + ".ini", looked up in the data folder, then the share
// folder.
QString translationFilePath(const QString& language);
IniDocument translationFile(const QString& language);

// Base names of every "*.ini" of the language folders, without the reserved
// name "Corsandel" (in this spelling or all lower case), sorted, no repeats.
QStringList availableLanguages();
QStringList availableLanguagesIn(const QStringList& folders);

// The locale of a translation file's language: day and month names,
// calendars, number formats (English for a language this program does not
// know).
QLocale LocaleOfLanguage(const QString& language);
// Makes `language` the language of Qt's own texts and formats: its locale
// becomes the default and Qt's translations for it ("qtbase_xx", the
// buttons of message boxes among them) replace the previous ones.
void UseQtLanguage(const QString& language);

// FRANCAIS 0, ENGLISH 2, NEDERLANDS 3, anything else 1.
int LanguageIndex(const QString& language);
// The language setting of the data folder's settings file.
QString currentLanguage();
int LanguageIndex();

// The windows with one panel per language (troubleshooting advice, driver
// problem) show only the interface language's panel: 0 "FRANCAIS",
// 1 "ENGLISH", 2 "NEDERLANDS", 3 "ITALIANO"; -1 for any other language,
// which shows all four.
inline constexpr int kLanguagePanels = 4;
int languagePanelIndex(const QString& language);
// The language of panel `index` (0..3).
QString panelLanguage(int index);

// Picture of the language button for a language; -1 leaves the picture.
int languageFlagIndex(const QString& language);
// `YES_NO`: characters 1..3 are the "yes" caption, 5 on the "no" caption.
QPair<QString, QString> yesNoCaptions(const QString& yesNo);
// Whether `YES_NO` applies to the main window's choices in this language.
bool languageUsesYesNo(const QString& language);

// Writes window texts (key, text) to section `Translations` and the current
// texts of the template message keys to `Message`; existing keys are
// overwritten, others kept.
bool exportTemplate(const QString& path, const QList<QPair<QString, QString>>& windowTexts);

} // namespace cross
