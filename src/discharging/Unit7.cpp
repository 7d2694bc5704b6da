/*
 * Asks why a letter came back and turns the answer into a status text. OK joins the reason with
 * today's day and passes it to the discharge form's StatusWrite, which stores it in the current
 * letter of that form's list.
 */
#include "Unit7.h"

#include "Unit4.h"

#include "Appearance.h"
#include "BitBtn.h"
#include "ComboBox.h"
#include "DayText.h"
#include "Fonts.h"
#include "Glyphs.h"

#include <QAbstractItemView>
#include <QStyledItemDelegate>

using namespace Qt::StringLiterals;

TfrmRazlog *frmRazlog = nullptr;

TfrmRazlog::TfrmRazlog()
{
    SetCaption(u"frmRazlog"_s);
    SetBounds(256, 335, 427, 184);
    setFont(PixelFont(u"MS Sans Serif"_s, 11, false));

    ComboBox1 = new TComboBox(this);
    ComboBox1->setGeometry(16, 32, 145, 26);
    ComboBox1->setFont(PixelFont(u"Arial Black"_s, 13, true));
    SetSilver(ComboBox1);
    // Rows of 18 pixels in the list: the plain delegate honours the size hint.
    ComboBox1->setItemDelegate(new QStyledItemDelegate(ComboBox1));
    ComboBox1->addItems({u"Otputovao"_s, u"Odseljen"_s, u"Nepoznat"_s});
    // Size hints belong to single items, so they are set after addItems has filled the list.
    for (int i = 0; i < ComboBox1->count(); ++i)
        ComboBox1->setItemData(i, QSize(0, 18), Qt::SizeHintRole);
    // Empty at creation: no item chosen yet.
    ComboBox1->setCurrentIndex(-1);
    ComboBox1->SetText(QString());

    BitBtn1 = new TBitBtn(this);
    BitBtn1->SetCaption(u"OK"_s);
    BitBtn1->setGeometry(224, 32, 105, 33);
    BitBtn1->setIcon(GlyphIcon(TGlyph::CheckMark));
    BitBtn2 = new TBitBtn(this);
    BitBtn2->SetCaption(u"Cancel"_s);
    BitBtn2->setGeometry(224, 72, 105, 33);
    BitBtn2->setIcon(GlyphIcon(TGlyph::CancelCross));

    SetTabOrder({ComboBox1, BitBtn1, BitBtn2});
    SetDefaultButton(BitBtn1);
    SetCancelButton(BitBtn2);

    BitBtn1->OnClick = [this] { BitBtn1Click(); };
}

// "Otputovao" gives "Otputovao vr" and the day text. Those first 12 characters leave 18 for the
// day within the register's limit of 30. Close comes last, so the dialog stays open if storing
// raises.
void TfrmRazlog::BitBtn1Click()
{
    frmRaz->StatusWrite(ComboBox1->Text() + u" vr"_s + TodayDayText());
    Close();
}
