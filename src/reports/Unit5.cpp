/*
 * Asks for a day and a district and passes them to the charge print of frmStampaDostava, which
 * must exist before the button is clicked. Activation fills in the day and puts the focus in the
 * district, so the operator can type the district, leave the field with plus and press the button.
 */
#include "Unit5.h"

#include "Unit6.h"

#include "Appearance.h"
#include "BitBtn.h"
#include "DayText.h"
#include "Edit.h"
#include "Exceptions.h"
#include "Fonts.h"
#include "Glyphs.h"
#include "Label.h"
#include "LetterRegister.h"

using namespace Qt::StringLiterals;

TfrmIzborStampa *frmIzborStampa = nullptr;

TfrmIzborStampa::TfrmIzborStampa()
{
    SetCaption(u"Stampa"_s);
    SetBounds(201, 209, 490, 253);
    setFont(PixelFont(u"MS Sans Serif"_s, 11, false));
    const QFont big = PixelFont(u"Arial Black"_s, 16, true);

    Label1 = new TLabel(this);
    Label1->SetCaption(u"Datum"_s);
    Label1->setGeometry(24, 24, 121, 33);
    Label2 = new TLabel(this);
    Label2->SetCaption(u"Reon"_s);
    Label2->setGeometry(24, 64, 121, 33);
    for (TLabel *label : {Label1, Label2}) {
        label->setAlignment(Qt::AlignCenter);
        label->setFont(big);
        SetSilver(label);
    }

    Edit1 = new TEdit(this);
    Edit1->setGeometry(152, 24, 145, 33);
    Edit2 = new TEdit(this);
    Edit2->setGeometry(152, 64, 145, 33);
    // A district typed longer than a stored one would be counted and listed under a text that no
    // stored letter has.
    Edit2->setMaxLength(Register::TextWidth);
    Edit2->SetDigitsOnly(true);
    for (TEdit *edit : {Edit1, Edit2}) {
        edit->setFont(big);
        edit->SetUpperCase(true);
        SetSilver(edit);
    }

    BitBtn1 = new TBitBtn(this);
    BitBtn1->SetCaption(u"Stampa"_s);
    BitBtn1->setGeometry(80, 120, 113, 49);
    BitBtn1->setIcon(GlyphIcon(TGlyph::Printer));
    BitBtn1->setIconSize(QSize(32, 32));

    SetTabOrder({Edit1, Edit2, BitBtn1});

    OnActivate = [this] { FormActivate(); };
    Edit1->OnKeyPress = [this](QChar &key) { Edit1KeyPress(key); };
    Edit2->OnKeyPress = [this](QChar &key) { Edit2KeyPress(key); };
    BitBtn1->OnClick = [this] { BitBtn1Click(); };
}

void TfrmIzborStampa::FormActivate()
{
    // Runs on every activation, so a day typed earlier is replaced by today's, while the district
    // keeps its text.
    Edit1->SetText(TodayDayText());
    Edit2->SetFocus();
}

void TfrmIzborStampa::Edit1KeyPress(QChar &Key)
{
    if (Key == u'+') {
        // The null character takes the place of the plus, which serves here only to move the focus
        // on.
        Key = QChar(0);
        PostSelectNext();
    }
}

void TfrmIzborStampa::Edit2KeyPress(QChar &Key)
{
    if (Key == u'+') {
        Key = QChar(0);
        PostSelectNext();
    }
    // A plus arrives here as the null character, which is below '0', so it ends in Abort too,
    // after the move was requested.
    if (Key < u'0' || Key > u'9')
        Abort();
}

void TfrmIzborStampa::BitBtn1Click()
{
    // District first, then day: the reverse of their order on the dialog.
    frmStampaDostava->ChargePrint(Edit2->Text(), Edit1->Text());
}
