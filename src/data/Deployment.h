#pragma once

#include <QString>

namespace quorvel::platform {
class IKnownFolders;
}

namespace quorvel::data {

// What a deployment configures once for all its users, read from "organisation.ini":
//
//   [Organisation]   Company, UserId, CompanyKey, ServiceKey, ServiceKeyCaption   (all empty when absent)
//   [Contacts]       GlobalTestKey        password of the built-in test contact every installation shares
//                    ResetContactKey      password of the starting contact of a freshly reset contact database
//   [Maker]          Web, Mail, UpdateServer   addresses shown on the about page and used for the update page;
//                                              without them the program shows no link and no update button
//
// The file is looked for beside the program, then in the portable settings folder beside the program, then in the
// installed settings folder, and last, for a program installed in PREFIX/bin, in PREFIX/share/quorvel (where a
// deployment's package puts it for every user); the first one found is used. A missing file or key gives the
// defaults below.
struct DeploymentConfig
{
    QString company;
    QString userId;
    QString companyKey;
    QString serviceKey;
    QString serviceKeyCaption;

    QString globalTestKey = QStringLiteral("Zq4!mK8-tP=w3#Lr7*vN2%hB9+cX5-jD6,yTa");
    QString resetContactKey = QStringLiteral("pK7#Vw2-Rn9*Lx4%Tb6+Qm8");

    // No built-in addresses: a link that leads nowhere is worse than none.
    QString makerWeb;
    QString makerMail;
    QString updateServer;

    static DeploymentConfig fromFile(const QString& path);
    static DeploymentConfig load(const platform::IKnownFolders& folders);
    // The path load() reads, or empty when there is none.
    static QString locate(const platform::IKnownFolders& folders);
};

} // namespace quorvel::data
