#include "settings/SettingsStore.h"

#include "common/Errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QStringDecoder>

namespace tempolog {

bool SettingValue::isTrue() const
{
    const QString t = text().trimmed();
    if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    bool numeric = false;
    const double number = t.toDouble(&numeric);
    return numeric && number != 0.0;
}

SettingValue SettingValue::unreadable()
{
    SettingValue value;
    value.m_unreadable = true;
    return value;
}

SettingsStore::SettingsStore(QString filePath)
    : m_filePath(std::move(filePath))
{
}

QString SettingsStore::defaultFilePath()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        .filePath(QStringLiteral("Tempolog/Tempolog.conf"));
}

bool SettingsStore::keyExists() const
{
    return QFileInfo(m_filePath).isFile();
}

std::optional<QString> SettingsStore::unreadableReason() const
{
    const QFileInfo info(m_filePath);
    if (!info.exists())
        return std::nullopt;
    if (info.isDir())
        return QStringLiteral("is a directory");
    if (!info.isFile())
        return QStringLiteral("is not a file");
    QFile file(m_filePath);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("cannot be opened (%1)").arg(file.errorString());
    // What the INI reader would skip or mangle in silence: a read would find
    // no value and the next write would replace the whole file.
    const QByteArray bytes = file.readAll();
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8.decode(bytes);
    if (utf8.hasError() || bytes.contains('\0'))
        return QStringLiteral("is not a text file");
    // A section header never closed: the INI reader gives up on the rest.
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        const QString trimmed = line.trimmed();
        if (trimmed.startsWith(QLatin1Char('[')) && !trimmed.contains(QLatin1Char(']')))
            return QStringLiteral("is not in the form of a settings file");
    }
    return std::nullopt;
}

void SettingsStore::verifyReadable() const
{
    if (const std::optional<QString> why = unreadableReason())
        throw AppError(ErrorCode::SettingsUnreadable,
            QStringLiteral("'%1' %2.").arg(QDir::toNativeSeparators(m_filePath), *why));
}

bool SettingsStore::isOurKey(const QString &keyPath) const
{
    return keyPath.compare(kKeyPath, Qt::CaseInsensitive) == 0;
}

void SettingsStore::createSettingsKey(const QString &keyPath)
{
    if (!isOurKey(keyPath) || keyExists())
        return;
    QDir().mkpath(QFileInfo(m_filePath).absolutePath());
    QFile file(m_filePath);
    if (file.open(QIODevice::WriteOnly))
        file.close(); // failures are silent, as with every settings call
}

void SettingsStore::writeSetting(
    const QString &keyPath, const QString &valueName, const QString &value)
{
    if (!isOurKey(keyPath) || !keyExists() || unreadableReason())
        return;
    QSettings settings(m_filePath, QSettings::IniFormat);
    settings.setValue(valueName, value);
    settings.sync();
}

SettingValue SettingsStore::readSetting(const QString &keyPath, const QString &valueName) const
{
    if (!isOurKey(keyPath))
        return {};
    if (unreadableReason())
        return SettingValue::unreadable();
    if (!keyExists())
        return {};
    QSettings settings(m_filePath, QSettings::IniFormat);
    const QVariant value = settings.value(valueName);
    if (!value.isValid())
        return {};
    // What we write comes back whole, but a file edited by hand may hold an
    // unquoted comma, which the INI reader splits into a list: give the text
    // back as it stands in the file.
    const QString text
        = value.typeId() == QMetaType::QStringList ? writtenText(valueName) : value.toString();
    if (text.size() > kMaxValueLength)
        return SettingValue::unreadable();
    return SettingValue(text);
}

QString SettingsStore::writtenText(const QString &valueName) const
{
    QFile file(m_filePath);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    bool inGeneral = true; // values before any section header belong to it
    QString written;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            inGeneral = line.compare(QLatin1String("[General]"), Qt::CaseInsensitive) == 0;
            continue;
        }
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (!inGeneral || equals < 0)
            continue;
        // Names are written with blanks and other characters percent-encoded.
        const QString name = QString::fromUtf8(
            QByteArray::fromPercentEncoding(line.left(equals).trimmed().toUtf8()));
        if (name == valueName)
            written = line.mid(equals + 1).trimmed(); // the last line of a name counts
    }
    return written;
}

} // namespace tempolog
