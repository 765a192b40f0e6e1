/*
 * Owns the settings object, the contact store and the login the window uses, and rebuilds all
 * three on each load. load first releases the previous set, so a second call never leaves two
 * profiles alive, then builds settings, store and login in turn, each from the ones before it.
 */
#include "window/WindowProfile.h"

#include "ContactStore.h"
#include "Deployment.h"
#include "QuorvelSettings.h"
#include "contacts/DatabaseLogin.h"

namespace quorvel::ui {

WindowProfile::WindowProfile(const Sources& sources)
    : m_sources(sources)
{
}

WindowProfile::~WindowProfile()
{
    release();
}

void WindowProfile::load(const QString& version, const QString& buildDate)
{
    release();
    m_settings = std::make_unique<data::QuorvelSettings>(m_sources.lang, m_sources.folders, m_sources.view);
    m_settings->applyDeployment(data::DeploymentConfig::load(m_sources.folders));
    m_settings->setVersion(version);
    m_settings->setBuildDate(buildDate);
    m_settings->setLanguageVersion(0);
    m_settings->setLanguage(QStringLiteral("english"));

    m_store = data::ContactStore::create(QString(), QString(), *m_settings, m_sources.lang);
    // A failed store is reported in a plain message, and the login below is built all the same.
    if (!m_store)
        m_sources.dialogs.showPlainMessage(QStringLiteral("Error creating PWLConnection"));
    m_login
        = std::make_unique<DatabaseLogin>(m_sources.dialogs, m_store, *m_settings, m_sources.lang, m_sources.loginView);
}

void WindowProfile::release()
{
    m_login.reset();
    m_store.reset();
    m_settings.reset();
}

} // namespace quorvel::ui
