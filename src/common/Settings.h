#pragma once
// Settings that the program keeps in one place: the application's title and the web addresses
// that its windows open in the default browser.
#include <QString>

namespace bio::settings {

// Title of the program's own messages where a window gives none.
inline const QString kAppTitle = QStringLiteral("Bioreactor Evaluation");

// Document of the woodchip-property measuring device (Label30 on the woodchip-property screen).
// Placeholder address: replace it with the document's real address when it is published.
inline const QString kWoodchipDeviceUrl = QStringLiteral("https://example.org/woodchip-property-device");

// PLACEHOLDER, not a real address: the separate tile-capacity estimating tool that the
// contributing-area calculator offers. Replace it with the tool's address before release.
inline const QString kTileCapacityToolUrl =
    QStringLiteral("https://example.org/tile-capacity-estimator");

// The soil window's two web pages: the lookup of official soil series descriptions, and the home
// page of the pedotransfer model whose class averages are the default texture parameters.
inline const QString kSoilSeriesUrl = QStringLiteral("https://soilseries.sc.egov.usda.gov/osdname.asp");
inline const QString kRosettaUrl = QStringLiteral("http://www.ars.usda.gov/services/docs.htm?docid=8953");

} // namespace bio::settings
