// Members of TForm1 for the estimate register and call-up; included inside the class body by editor/form1.h.

// The file menu's items of the register: new estimate, call-up and register (created with the menu bar).
ui::MenuItem *New1 = nullptr, *N1 = nullptr, *N2 = nullptr;

// The register key (F3): on the cover only, with a fresh view of the shared database, then the body.
void SB03Click(ui::Component* sender);
// What follows the entry of the register: the subtotal groups, the lines file, the checks and the
// overwrite-or-new choice, then the store.
void registerBody();
// The hidden grid of "..\LOCAL\MITU.CSV" and its source (created with the menu bar).
ui::DbGrid* DBGrid_FB2 = nullptr;
db::DataSource* DS_FB2 = nullptr;
void buildRegister();
// Writes the query's rows as a registration file: TAB, no quotes, no title line.
void exportRegistrationFile(db::Query& q, ui::DbGrid& grid, db::DataSource& source, const QString& file);
// The export settings both registration files set: TAB, no quotes, no title line.
void useRegistrationFileSettings();
// The subtotal groups into M_2W and the lines file, when the registration goes no further.
void keepWorkingLines(const store::RegisterLines& work);
// What the checks before the store settle: the number to overwrite (0 for a new one) and the cover's date.
struct RegisterRequest {
    int overwriteNumber;
    double coverDate;
};
// The name, the overwrite-or-new choice, the date question and the overwrite's lock and status; none when
// the registration stops there, also when the shared database fails meanwhile (told as the register's own
// failure).
std::optional<RegisterRequest> registerChecks();
// The lock, the question and the status of an overwrite; false (after the notice) when it must not run.
bool overwriteAllowed(int number);
// Stores header and lines as one new version (a new number when overwriteNumber is 0), then on success
// the cover's number and lock, the cover text file, "登録しました。", the result globals, the local copy
// and the purge. A failure is shown once and leaves the stored version, the cover and gRegisterFailed 1.
void storeRegistration(int overwriteNumber, double coverDate, const store::RegisterLines& work);
// The shared part of the store, in one atomic write, with the subtotal groups, the lines file, M_2X,
// "..\LOCAL\MITU.CSV" and the local copy's lines written meanwhile; returns the number stored under.
int writeSharedVersion(int overwriteNumber, double coverDate, const store::RegisterLines& work,
                       store::LocalCopy& copy);
// "見積を登録できませんでした。登録済みの見積はそのままです。" with the engine's text: a registration that
// failed on the shared database before its version was stored.
void showRegisterFailure(const std::exception& e);
// The header row of the number as the cover shows it now, locked.
std::vector<cover::RecordValue> headerValues(int number, double coverDate);
// "..\local\TENSOU_H.DFM", the cover's short text block, for other programs.
void writeCoverTextFile();
// Removes from the shared lines every line deleted 365 days or more ago, of any estimate.
void purgeOldVersions();
// Shift+F1 ("復 旧", on the cover): SBS_01 puts back the live local copy of the number into M_2W.
void SBS_01Click(ui::Component* sender);
void restoreWorkingLines();
void SBS_02Click(ui::Component* sender);
// Shift+F3 ("別工登録"): registers the estimate on the cover under a new number.
void SBS_03Click(ui::Component* sender);

// The new-estimate command "新規作成" (also the cover's F4) and the items that forward to the cover's keys.
void New1Click(ui::Component* sender);
void N1Click(ui::Component* sender);
void N2Click(ui::Component* sender);

// One row of M_2W read: whether the working estimate has lines.
bool hasWorkingLines();
// When M_2W holds lines, asks "見積を登録しますか？" and registers on yes. False when the registration
// offered did not store the estimate, so the caller must not replace it.
bool offerRegistration();
// Registers the estimate on screen as the register key does; true when it was stored.
bool registerNow();
