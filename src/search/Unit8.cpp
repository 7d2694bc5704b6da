/*
 * Finds letters by number: the digits typed in Edit1 go into a query on dolvek, and its rows reach
 * DBGrid1 through DataSource1. Two check boxes lock each other out, since ticking one disables the
 * other and the button that goes with it. Every activation puts the window back into its starting
 * state and closes the last result, so earlier rows are gone when the operator returns from
 * another window of the program.
 */
#include "Unit8.h"

#include "Appearance.h"
#include "BitBtn.h"
#include "CheckBox.h"
#include "DBGrid.h"
#include "DataSource.h"
#include "Edit.h"
#include "Exceptions.h"
#include "Fonts.h"
#include "Glyphs.h"
#include "Query.h"
#include "QuotedStr.h"

#include <QHeaderView>

using namespace Qt::StringLiterals;

TfrmPretraga *frmPretraga = nullptr;

TfrmPretraga::TfrmPretraga()
{
    SetCaption(u"frmPretraga"_s);
    SetBounds(225, 223, 904, 428);
    const QFont windowFont = PixelFont(u"MS Sans Serif"_s, 11, false);
    const QFont big = PixelFont(u"Arial Black"_s, 13, true);
    setFont(windowFont);

    CheckBox1 = new TCheckBox(this);
    CheckBox1->setText(u"Pretraga po broju pisma"_s);
    CheckBox1->setGeometry(16, 16, 217, 33);
    CheckBox1->SetChecked(true);
    CheckBox2 = new TCheckBox(this);
    CheckBox2->setText(u"Pretraga po nazivu primaoca"_s);
    CheckBox2->setGeometry(248, 16, 233, 33);
    for (TCheckBox *box : {CheckBox1, CheckBox2}) {
        box->setFont(big);
        SetSilver(box);
    }

    BitBtn1 = new TBitBtn(this);
    BitBtn1->setGeometry(8, 72, 97, 33);
    BitBtn2 = new TBitBtn(this);
    BitBtn2->setGeometry(288, 72, 97, 33);
    for (TBitBtn *button : {BitBtn1, BitBtn2}) {
        button->SetCaption(u"Pretraga"_s);
        button->setIcon(GlyphIcon(TGlyph::Magnifier, 26));
        button->setIconSize(QSize(26, 26));
    }

    Edit1 = new TEdit(this);
    Edit1->setGeometry(120, 72, 153, 33);
    Edit1->setFont(big);
    Edit1->SetUpperCase(true);
    Edit1->SetDigitsOnly(true);
    SetSilver(Edit1);

    Query1 = new TQuery(this);
    // Fourteen fields are declared before the query is first opened; the grid below shows seven of
    // them.
    Query1ID = Query1->AddField(u"ID"_s, TFieldType::Integer);
    Query1RedBr = Query1->AddField(u"RedBr"_s, TFieldType::String, 30);
    Query1Datum = Query1->AddField(u"Datum"_s, TFieldType::Date);
    Query1Vrsta = Query1->AddField(u"Vrsta"_s, TFieldType::String, 30);
    Query1Reon = Query1->AddField(u"Reon"_s, TFieldType::String, 30);
    Query1Broj = Query1->AddField(u"Broj"_s, TFieldType::String, 30);
    Query1Pbroj = Query1->AddField(u"Pbroj"_s, TFieldType::String, 30);
    Query1Primalac = Query1->AddField(u"Primalac"_s, TFieldType::String, 30);
    Query1Status = Query1->AddField(u"Status"_s, TFieldType::String, 30);
    Query1Potpis = Query1->AddField(u"Potpis"_s, TFieldType::String, 30);
    Query1Napomena = Query1->AddField(u"Napomena"_s, TFieldType::String, 30);
    Query1Ars = Query1->AddField(u"Ars"_s, TFieldType::String, 30);
    Query1Ar = Query1->AddField(u"Ar"_s, TFieldType::String, 30);
    Query1R = Query1->AddField(u"R"_s, TFieldType::String, 30);
    DataSource1 = new TDataSource(this);
    DataSource1->SetDataSet(Query1);

    DBGrid1 = new TDBGrid(this);
    DBGrid1->setGeometry(8, 112, 609, 217);
    DBGrid1->horizontalHeader()->setFont(windowFont);
    // No width is given here; the other six columns take 29 + 34 + 122 + 44 + 133 + 144 = 506 of
    // the grid's 609.
    DBGrid1->AddColumn(u"Datum"_s);
    DBGrid1->AddColumn(u"Vrsta"_s, QString(), 29);
    DBGrid1->AddColumn(u"Reon"_s, QString(), 34);
    DBGrid1->AddColumn(u"Broj"_s, QString(), 122);
    DBGrid1->AddColumn(u"Pbroj"_s, QString(), 44);
    DBGrid1->AddColumn(u"Primalac"_s, QString(), 133);
    DBGrid1->AddColumn(u"Status"_s, QString(), 144);
    DBGrid1->SetDataSource(DataSource1);

    SetTabOrder({BitBtn1, Edit1, DBGrid1, BitBtn2, CheckBox1, CheckBox2});

    OnActivate = [this] { FormActivate(); };
    Edit1->OnKeyPress = [this](QChar &key) { Edit1KeyPress(key); };
    CheckBox1->OnClick = [this] { CheckBox1Click(); };
    CheckBox2->OnClick = [this] { CheckBox2Click(); };
    BitBtn1->OnClick = [this] { BitBtn1Click(); };
    BitBtn2->OnClick = [this] { BitBtn1Click(); };
    // CheckBox1 was ticked before its handler was attached, so the handler is run by hand to
    // disable CheckBox2 and BitBtn2.
    CheckBox1Click();
}

void TfrmPretraga::FormActivate()
{
    // Back to the state of creation first, so that the window can always search.
    CheckBox2->SetChecked(false);
    CheckBox1->setEnabled(true);
    CheckBox1->SetChecked(true);
    BitBtn1->setEnabled(true);

    // Set outright, so the outcome does not depend on whether SetChecked runs the click handlers.
    CheckBox2->setEnabled(false);
    BitBtn2->setEnabled(false);
    Edit1->SetFocus();
    // Drops the rows of the last search, which would otherwise stand beside an emptied number
    // field.
    Query1->Close();
    Edit1->SetText(QString());
}

void TfrmPretraga::Edit1KeyPress(QChar &Key)
{
    // Unlike the print dialog, this field has no plus shortcut: a character outside 0 to 9 ends in
    // Abort.
    if (Key < u'0' || Key > u'9')
        Abort();
}

void TfrmPretraga::CheckBox1Click()
{
    // Ticked gives false for both, unticked gives true: the second choice can be reached only
    // after the first is cleared.
    CheckBox2->setEnabled(!CheckBox1->Checked());
    BitBtn2->setEnabled(!CheckBox1->Checked());
}

void TfrmPretraga::CheckBox2Click()
{
    CheckBox1->setEnabled(!CheckBox2->Checked());
    BitBtn1->setEnabled(!CheckBox2->Checked());
}

void TfrmPretraga::BitBtn1Click()
{
    Query1->Close();
    Query1->SQL.Clear();
    Query1->SQL.Add(u"select * from dolvek"_s);
    // The number is compared as text and in full, so 0123 and 123 are different, and part of a
    // number does not match the whole. With no order clause, the rows come in whatever order the
    // database gives.
    Query1->SQL.Add(u"where BROJ = "_s + QuotedStr(Edit1->Text()));
    Query1->Open();
}
