#pragma once

class QSettings;

// Lumisim-1 keeps its settings (the engine mode) under these names, in
// ~/.config/Lumora/Lumisim-1.conf on Linux.
inline constexpr char ORGANISATION_NAME[] = "Lumora";
inline constexpr char APPLICATION_NAME[] = "Lumisim-1";

// Earlier versions named no organisation, so Qt kept their settings under its
// stand-in name.
inline constexpr char EARLIER_ORGANISATION_NAME[] = "Unknown Organization";

// Copies every key of `earlier` into `current` while `current` holds none, so
// the settings move over once and a later choice is never overwritten.
void AdoptEarlierSettings(const QSettings& earlier, QSettings& current);
