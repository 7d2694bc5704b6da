#include "Unit3.h"

#include "Unit2.h"

#include "Appearance.h"
#include "DayText.h"
#include "Edit.h"
#include "Exceptions.h"
#include "Fonts.h"
#include "Label.h"
#include "LetterRegister.h"

using namespace Qt::StringLiterals;

TfrmIzborUnosa *frmIzborUnosa = nullptr;

TfrmIzborUnosa::TfrmIzborUnosa()
{
    SetCaption(u"IzborUnosa"_s);
    SetBounds(333, 123, 504, 284);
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
    for (TEdit *edit : {Edit1, Edit2}) {
        edit->setFont(big);
        edit->SetUpperCase(true);
        SetSilver(edit);
        // Both take only digits from the keys; so from a paste.
        edit->SetDigitsOnly(true);
    }

    SetTabOrder({Edit1, Edit2});

    OnActivate = [this] { FormActivate(); };
    Edit1->OnKeyPress = [this](QChar &key) { Edit1KeyPress(key); };
    Edit2->OnKeyPress = [this](QChar &key) { Edit1KeyPress(key); };
    Edit2->OnExit = [this] { Edit2Exit(); };
}

void TfrmIzborUnosa::FormActivate()
{
    Edit1->SetText(TodayDayText());
    Edit2->SetFocus();
}

// Both fields: "+" moves on, only digits are typed.
void TfrmIzborUnosa::Edit1KeyPress(QChar &Key)
{
    if (Key == u'+') {
        Key = QChar(0);
        PostSelectNext();
    }
    if (Key < u'0' || Key > u'9')
        Abort();
}

void TfrmIzborUnosa::Edit2Exit()
{
    frmUnos->Show();
}
