#include "support/Package.h"

#include <zip.h>

#include <QFile>

QByteArray PackagePart(const QString& path, const char* part) {
    int err = 0;
    zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &err);
    if (!z) return {};
    QByteArray data;
    zip_stat_t st;
    if (zip_stat(z, part, 0, &st) == 0) {
        if (zip_file_t* f = zip_fopen(z, part, 0)) {
            data.resize(static_cast<qsizetype>(st.size));
            if (zip_fread(f, data.data(), st.size) != static_cast<zip_int64_t>(st.size)) data.clear();
            zip_fclose(f);
        }
    }
    zip_close(z);
    return data;
}
