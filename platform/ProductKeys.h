#pragma once
// The registry names that the program, the configuration component, the control program and the
// tools share.

// The product's key under HKEY_LOCAL_MACHINE and HKEY_CURRENT_USER.
inline constexpr char kProductKey[] = "Software\\Varnholt\\Kestravue";
// The connection's trace file setting ("Configuration").
inline constexpr char kTraceKey[] = "Software\\Varnholt\\Kestravue\\Server\\Trace";
// The control program's settings.
inline constexpr char kIisControlKey[] = "Software\\Varnholt\\Kestravue\\IisControl";
// Where HKEY_CLASSES_ROOT registers the configuration component's library.
inline constexpr char kComponentServerKey[] =
    "CLSID\\{695EFFC6-A869-4917-86AA-4F94AC0597B8}\\InprocServer32";
// The configuration store below the data folder.
inline constexpr char kStoreRelativePath[] = "Configuration\\Config.sdf";
// When present, names the PostgreSQL database that holds the store instead of the file above.
inline constexpr char kStoreConnectionRelativePath[] = "Configuration\\Config.pgservice";
