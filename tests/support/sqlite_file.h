// A SQLite file made for a test: the statements run in order on a new file.
#pragma once

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QStringList>

// Gives the first failure (the statement and the driver's message), or an empty text when
// every statement ran.
inline QString writeSqliteFile(const QString& path, const QStringList& statements) {
    const QString name = QStringLiteral("test-sqlite-maker");
    QString failure;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        if (!db.open()) failure = db.lastError().text();
        QSqlQuery query(db);
        for (const QString& statement : statements)
            if (failure.isEmpty() && !query.exec(statement))
                failure = statement + QStringLiteral(": ") + query.lastError().text();
        query.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return failure;
}
