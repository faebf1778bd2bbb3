#pragma once
// Holidays put straight into Libur and read back, for every holiday test.
#include "platform/Database.h"

#include <QStringList>
#include <QVariantList>
#include <gtest/gtest.h>

// Kode, Nama, Tgl, Bln, Thn, Keterangan, TA; a Null QVariant leaves a column Null.
inline void AddHoliday(const Database& db, const QVariantList& v) {
    ASSERT_TRUE(db.exec("INSERT INTO Libur (Kode, Nama, Tgl, Bln, Thn, Keterangan, TA) VALUES (?, ?, ?, ?, ?, ?, ?)", v)
                    .ok());
}

// The seven columns of the holiday whose Kode is exactly `kode` ("<null>" for
// a Null); empty when there is no such holiday.
inline QStringList StoredHoliday(const Database& db, const QString& kode) {
    const RecordSet rs = db.query(
        "SELECT Kode, Nama, Tgl, Bln, Thn, Keterangan, TA FROM Libur WHERE Kode = ? COLLATE BINARY", {kode});
    QStringList out;
    if (rs.count() == 1)
        for (int c = 0; c < 7; ++c) out << (rs.rows[0][c].isNull() ? QStringLiteral("<null>") : rs.text(0, c));
    return out;
}
