#include "Unit9.h"

#include "QRElements.h"
#include "QRFactory.h"

#include "Fonts.h"
#include "Query.h"

using namespace Qt::StringLiterals;

TfrmKnjigaZadRaz *frmKnjigaZadRaz = nullptr;

namespace {

// A count of the row's own district: the rows of Query2 and Query3 are matched to the driving
// row by district, not by position, so a district missing from one of them cannot shift the rest.
TQRDBText *DistrictCount(QObject *parent, const QString &name, TQuery *driving, TQuery *counts,
                         const QString &field, qreal left, const QFont &font)
{
    auto *text = MakeDBText(parent, name, driving, QString(), left, 0.00, 18.52, 8.73, font);
    text->SetLookup(counts, u"reon"_s, field);
    return text;
}

} // namespace

TfrmKnjigaZadRaz::TfrmKnjigaZadRaz(QObject *parent)
    : TQuickRep(parent)
    , Query1(new TQuery(this))
    , Query2(new TQuery(this))
    , Query3(new TQuery(this))
    , Query4(new TQuery(this))
    , ColumnHeaderBand1(new TQRBand(this, TQRBandType::ColumnHeader))
    , DetailBand1(new TQRBand(this, TQRBandType::Detail))
{
    setObjectName(u"frmKnjigaZadRaz"_s);
    Query1->setObjectName(u"Query1"_s);
    Query2->setObjectName(u"Query2"_s);
    Query3->setObjectName(u"Query3"_s);
    Query4->setObjectName(u"Query4"_s);
    ColumnHeaderBand1->setObjectName(u"ColumnHeaderBand1"_s);
    DetailBand1->setObjectName(u"DetailBand1"_s);
    // One row for every district with letters of the day, whatever their status, so that the two
    // halves line up row for row; each count comes from its own district's row of its query.
    SetDataSet(Query4);
    Font = PointFont(u"Arial"_s, 10, false);

    const QFont title = PointFont(u"Arial Black"_s, 12, true);
    QRLabel1 = MakeLabel(this, u"QRLabel1"_s, u"Knjiga zaduzenja i razduzenja dostavljaca"_s, 50.80,
                         25.40, 101.86, 10.85, title);
    QRSysData1 = MakeElement<TQRSysData>(this, u"QRSysData1"_s, 97.37, 38.10, 23.55, 10.85, title);

    QObject *header = ColumnHeaderBand1;
    QRLabel5 = MakeLabel(header, u"QRLabel5"_s, u"Reon"_s, 0.00, 2.12, 12.96, 6.35, title);
    QRLabel2 = MakeLabel(header, u"QRLabel2"_s, u"Svega"_s, 14.82, 2.12, 17.20, 6.35, title);
    QRLabel3 = MakeLabel(header, u"QRLabel3"_s, u"ARS"_s, 33.87, 2.12, 19.31, 6.35, title);
    QRLabel4 = MakeLabel(header, u"QRLabel4"_s, u"AR"_s, 55.03, 2.12, 19.31, 6.35, title);
    QRLabel6 = MakeLabel(header, u"QRLabel6"_s, u"Svega"_s, 122.77, 2.12, 17.20, 6.35, title);
    QRLabel7 = MakeLabel(header, u"QRLabel7"_s, u"ARS"_s, 141.82, 2.12, 19.31, 6.35, title);
    QRLabel8 = MakeLabel(header, u"QRLabel8"_s, u"AR"_s, 162.98, 2.12, 19.31, 6.35, title);

    const QFont bold = PointFont(u"Arial Black"_s, 10, true);
    QObject *detail = DetailBand1;
    QRDBText4 =
        MakeDBText(detail, u"QRDBText4"_s, Query4, u"reon"_s, 0.00, 0.00, 10.85, 8.73, bold);
    QRDBText1 =
        DistrictCount(detail, u"QRDBText1"_s, Query4, Query1, u"COUNT OF vrsta"_s, 12.70, bold);
    QRDBText2 =
        DistrictCount(detail, u"QRDBText2"_s, Query4, Query2, u"COUNT OF ars"_s, 33.87, bold);
    QRDBText3 =
        DistrictCount(detail, u"QRDBText3"_s, Query4, Query3, u"COUNT OF ar"_s, 55.03, bold);
    QRShape1 = new TQRShape(detail);
    QRShape1->setObjectName(u"QRShape1"_s);
    QRShape1->SetBounds(76.20, 6.35, 38.36, 0.26);
    QRDBText5 =
        DistrictCount(detail, u"QRDBText5"_s, Query4, Query1, u"COUNT OF vrsta"_s, 122.77, bold);
    QRDBText6 =
        DistrictCount(detail, u"QRDBText6"_s, Query4, Query2, u"COUNT OF ars"_s, 141.82, bold);
    QRDBText7 =
        DistrictCount(detail, u"QRDBText7"_s, Query4, Query3, u"COUNT OF ar"_s, 162.98, bold);
    Query1->SQL.Clear();
    Query1->SQL.Add(u"select reon,count(vrsta) from dolvek"_s);
    Query1->SQL.Add(u"group by reon"_s);
    Query2->SQL.Clear();
    Query2->SQL.Add(u"select count(ars) from dolvek"_s);
    Query2->Open();
    Query3->SQL.Clear();
    Query3->SQL.Add(u"select count(ar) from dolvek"_s);
    Query3->Open();
}
