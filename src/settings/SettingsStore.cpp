#include "settings/SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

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

SettingsStore::SettingsStore(QString filePath) : m_filePath(std::move(filePath)) {}

QString SettingsStore::defaultFilePath()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        .filePath(QStringLiteral("Tempolog/Tempolog.conf"));
}

bool SettingsStore::keyExists() const
{
    return QFileInfo(m_filePath).isFile();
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

void SettingsStore::writeSetting(const QString &keyPath, const QString &valueName,
                                 const QString &value)
{
    if (!isOurKey(keyPath) || !keyExists())
        return;
    QSettings settings(m_filePath, QSettings::IniFormat);
    settings.setValue(valueName, value);
    settings.sync();
}

SettingValue SettingsStore::readSetting(const QString &keyPath, const QString &valueName) const
{
    if (!isOurKey(keyPath) || !keyExists())
        return {};
    QSettings settings(m_filePath, QSettings::IniFormat);
    const QVariant value = settings.value(valueName);
    if (!value.isValid())
        return {};
    // What we write comes back whole, but a file edited by hand may hold an
    // unquoted comma, which the INI reader splits into a list: give the text
    // back rather than no value (which would count as a first run).
    if (value.typeId() == QMetaType::QStringList)
        return SettingValue(value.toStringList().join(QStringLiteral(", ")));
    return SettingValue(value.toString());
}

} // namespace tempolog
