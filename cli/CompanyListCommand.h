#pragma once

#include <QStringList>

namespace quorvel::cli {

// company-list: builds an organisation's company contact list (".cpwl") from two CSV files.
int companyListCommand(const QStringList& arguments);

} // namespace quorvel::cli
