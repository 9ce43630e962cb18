// Members of TForm1 for the cover page; included inside the class body by editor/form1.h.

// The panel that fills the cover page and holds every cover field.
ui::Panel* Pane_01 = nullptr;

// Date and numbers.
ui::Edit *NEN01 = nullptr, *TUKI01 = nullptr, *HI01 = nullptr;
ui::Edit* E_MITU_NO = nullptr;
ui::Edit* E_K_NO = nullptr;

// Customer, construction, staff and branch.
ui::Edit *E_TOKUISAKI_NAME = nullptr, *E_KOUJI_NAME = nullptr, *E_KOUJI_BASYO = nullptr,
         *E_YUKOUKIGEN = nullptr, *E_EIGYOU = nullptr, *E_SEKISAN = nullptr;
ui::Edit *E_KUBUN11 = nullptr, *E_KU_NAME11 = nullptr;
// Hidden holders of the customer's and the staff members' codes.
ui::Edit *E_TC = nullptr, *E_TANTOUCD_1 = nullptr, *E_TANTOUCD_2 = nullptr;

// Remarks, construction period, payment terms, work outline and other conditions: E_BIKOU1..E_BIKOU26.
ui::Edit *E_BIKOU1 = nullptr, *E_BIKOU2 = nullptr, *E_BIKOU3 = nullptr, *E_BIKOU4 = nullptr,
         *E_BIKOU5 = nullptr, *E_BIKOU6 = nullptr, *E_BIKOU7 = nullptr, *E_BIKOU8 = nullptr,
         *E_BIKOU9 = nullptr, *E_BIKOU10 = nullptr, *E_BIKOU11 = nullptr, *E_BIKOU12 = nullptr,
         *E_BIKOU13 = nullptr, *E_BIKOU14 = nullptr, *E_BIKOU15 = nullptr, *E_BIKOU16 = nullptr,
         *E_BIKOU17 = nullptr, *E_BIKOU18 = nullptr, *E_BIKOU19 = nullptr, *E_BIKOU20 = nullptr,
         *E_BIKOU21 = nullptr, *E_BIKOU22 = nullptr, *E_BIKOU23 = nullptr, *E_BIKOU24 = nullptr,
         *E_BIKOU25 = nullptr, *E_BIKOU26 = nullptr;

// Amounts, tax and profit.
ui::Edit *E_KIN_00 = nullptr, *E_KIN_01 = nullptr, *E_KIN_02 = nullptr, *E_KIN_03 = nullptr,
         *E_KIN_04 = nullptr, *E_KIN_05 = nullptr;
ui::Edit *E_KAZEI_KIN = nullptr, *E_ZEI_RITU = nullptr, *E_ARARI = nullptr, *E_RIEKIRITU = nullptr;

// Status, lock and tax rounding; the hint switch.
ui::ComboBox *ComboBox1 = nullptr, *ComboBox2 = nullptr, *ComboBox3 = nullptr;
ui::CheckBox* CheckBox1 = nullptr;

// Invisible width ruler of the text fitting ("ＭＳ 明朝", 16 px).
ui::Label* L_MOJI = nullptr;
// The caption "税 計 算" beside the tax rounding box; a double-click opens the tax-rate table.
ui::Label* Label1 = nullptr;

// Hidden commands: cover save, cover reset, forward and backward amount calculation.
ui::SpeedButton *SpeedButton2 = nullptr, *SpeedButton7 = nullptr, *SB_KEISAN_1 = nullptr,
                *SB_KEISAN_2 = nullptr;
// Keys of the sibling programs, the maintenance and the tax-rate table.
ui::SpeedButton *SpeedButton19 = nullptr, *SpeedButton20 = nullptr, *SpeedButton21 = nullptr,
                *SpeedButton22 = nullptr, *SpeedButton24 = nullptr, *SpeedButton25 = nullptr,
                *SpeedButton26 = nullptr;

// Creates the cover page's controls on TabSheet1 and wires their handlers.
void buildCoverPage();
void wireCoverPage();

// F2: on the cover the call-up of a stored estimate (offer to register, the list, the template clean-up,
// the cover into M_1, the lock shown).
void SB02Click(ui::Component* sender);
// F2 on a sheet page: a stock phrase or work types into the current line's empty name, else edit mode.
void sheetRowLookup();
// The number fields: leaving the estimate number (or, in the "QZN" edition, the job number) on a cover
// without a construction name takes the stored estimate of that number, unseen.
void E_MITU_NOExit(ui::Component* sender);
void E_K_NOChange(ui::Component* sender);
void E_K_NOExit(ui::Component* sender);
// Takes the live stored estimate of the number through the call-up list without showing it.
void loadStoredNumber(int number);

// Cover save into M_1 and cover reset for a new estimate.
void SpeedButton2Click(ui::Component* sender);
// The one row of M_1 replaced by the cover on screen; under "単価内税" the cover save also zeroes the rate
// edit, the call-up leaves it.
void saveCoverRow(bool zeroRateWithTaxInPrices);
// The cover on screen written into M_1 as it stands, with no change on screen (no date filled in, no rate
// zeroed): one UPDATE of the row when the cover changed since it was last kept, an INSERT when M_1 has no
// row. Called when a cover field is left and after a command replaced the cover, so a crash loses nothing.
void keepCoverDraft();
// The same, a failure shown once until a draft is written again.
void keepCoverDraftReported();
// The values keepCoverDraft wrote last; emptied by the cover save.
std::vector<db::Value> keptCoverDraft_;
bool coverDraftFailed_ = false;
// The cover's values of a stored cover record (M_1, the stored and the local header) as the edits show them
// now: number, names, memos, codes, job number, amounts, the given rate and the status. The caller adds the
// tax rounding, the dates, the computer name and what only its table holds.
std::vector<cover::RecordValue> coverRecordValues(double rate) const;
// The branch as a stored cover record keeps it: the code of E_KUBUN11 while a branch name is shown beside
// it, else none.
db::Value branchCode() const;
// The first figure of the estimate past the largest amount of a line, named as the user finds it
// ("表紙の「合計金額」（1,099,999,879,000,771）", "明細書の「配管」の行の「見積金額」（…）"); none when every
// figure is within it: every line of M_2W as stored (a parent's sums and the subtotal rows' among them), each
// sheet's total, and the cover's amounts as shown. The register and the transfer file refuse such an
// estimate.
std::optional<QString> estimateFigurePastLimit();
void SpeedButton7Click(ui::Component* sender);

// The money block: forward calculation from the estimate amount, backward from a typed total.
void SB_KEISAN_1Click(ui::Component* sender);
void SB_KEISAN_2Click(ui::Component* sender);
void E_KIN_01Change(ui::Component* sender);
void E_ZEI_RITUChange(ui::Component* sender);
void E_KIN_00Change(ui::Component* sender);
void E_KIN_02Exit(ui::Component* sender);
void E_KIN_02KeyPress(ui::Component* sender, QChar& key);
void E_KIN_04KeyPress(ui::Component* sender, QChar& key);
void E_KIN_04KeyUp(ui::Component* sender, int& key, ui::Shift shift);
void E_ZEI_RITUEnter(ui::Component* sender);
void E_ZEI_RITUExit(ui::Component* sender);
void ComboBox3Change(ui::Component* sender);
// The code of ComboBox3 into gTaxRounding ("0" into the rate edit under "単価内税"); the box's code, or
// gTaxRounding for a text outside the four.
int coverRoundingFromBox();
// The estimate amounts of the tax-exempt lines of M_2W, into gNonTaxableSum.
double coverNonTaxableSum();

// Entering and leaving the cover edits; the customer and construction names shown on the sheet pages.
void E_TOKUISAKI_NAMEEnter(ui::Component* sender);
void E_TOKUISAKI_NAMEExit(ui::Component* sender);
void E_TOKUISAKI_NAMEChange(ui::Component* sender);
void E_KOUJI_NAMEChange(ui::Component* sender);
// The cover's lookups. Enter in these fields consumes the key, offers the lookup of an empty field and
// moves on; a double-click offers it as each field's rule says. OK alone writes into the cover.
void E_TOKUISAKI_NAMEDblClick(ui::Component* sender);
void E_TOKUISAKI_NAMEKeyPress(ui::Component* sender, QChar& key);
void E_KOUJI_NAMEDblClick(ui::Component* sender);
void E_KOUJI_NAMEKeyPress(ui::Component* sender, QChar& key);
void E_EIGYOUDblClick(ui::Component* sender);
void E_EIGYOUKeyPress(ui::Component* sender, QChar& key);
void E_SEKISANDblClick(ui::Component* sender);
void E_SEKISANKeyPress(ui::Component* sender, QChar& key);
void E_EIGYOUChange(ui::Component* sender);
void E_SEKISANChange(ui::Component* sender);
// The 28 stock-phrase lines share one pair of handlers, each line with its list, anchor and rules.
void coverPhraseDblClick(ui::Component* sender);
void coverPhraseKeyPress(ui::Component* sender, QChar& key);
std::vector<ui::Edit*> coverPhraseLines() const;
void E_KUBUN11Change(ui::Component* sender);
void E_KUBUN11Enter(ui::Component* sender);
void E_KUBUN11Exit(ui::Component* sender);
void E_KUBUN11KeyPress(ui::Component* sender, QChar& key);
void E_KUBUN11DblClick(ui::Component* sender);
// The caption "支店ＣＤ": LOOK_SITEN made whole, then the branch register.
void Label134DblClick(ui::Component* sender);
// The customer search shown (only for an empty name with onlyWhenEmpty) when the master has a live row;
// true when OK wrote the name and the code.
bool pickCustomer(bool onlyWhenEmpty);
void pickConstructionName();
// The staff search for a name field and its code field, listing sales staff or estimators in service.
bool pickStaff(ui::Edit* name, ui::Edit* code, bool sales);
// The list of a stock-phrase line (an entry of its table) at its anchor; OK replaces the line.
void phraseIntoLine(const void* entry);
// The calendar opened on a date; true for OK (the date in gCalendarYear, gCalendarMonth, gCalendarDay).
bool pickFromCalendar(const text::DateTime& start);
// After a lookup: the focus handler installed again, the field focused and recorded as the last one.
void refocusAfterLookup(ui::Edit* field);
// The 32 text fields in the order of their fitting; the first three have the wide limit.
std::vector<ui::Edit*> coverTextFields() const;

// The date edits and the tax-rate table.
void NEN01KeyDown(ui::Component* sender, int& key, ui::Shift shift);
void NEN01DblClick(ui::Component* sender);
void NEN01Enter(ui::Component* sender);
void NEN01Exit(ui::Component* sender);
void TUKI01Change(ui::Component* sender);
void HI01Change(ui::Component* sender);
void Label1DblClick(ui::Component* sender);
void coverDateFieldsWhite();

// Status, lock and the hint switch.
void ComboBox1Change(ui::Component* sender);
void ComboBox1CloseUp(ui::Component* sender);
void ComboBox2Change(ui::Component* sender);
void ComboBox2CloseUp(ui::Component* sender);
void CheckBox1Click(ui::Component* sender);
// The estimate number of the cover, 0 when it has none.
int coverNumber() const;

// A header row written into the cover edits and boxes in the order their change handlers need (the branch
// and the lock box are the caller's): the cover of the last run from M_1 (the number shown "#", today's
// rate without a row) or a stored header called up (the number as stored).
enum class CoverSource { WorkingCover, StoredHeader };
void coverFromHeader(const db::Dataset& header, CoverSource source);
// A branch put into the cover: its code into E_KUBUN11 and its name from the shared LOOK_SITEN into
// E_KU_NAME11 (empty when no branch has the code).
void showBranch(int code);
