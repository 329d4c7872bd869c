#pragma once

// How a file fares as an IODD file of the store.
enum class IoddFileCheck {
    // An IODD file the index can hold.
    Indexable,
    // Its name does not end in ".xml".
    NotIoddFileName,
    // It does not load as XML (empty, cut short, not XML at all).
    NotReadableXml,
    // It loads but has no DeviceIdentity with both ids (a language file, say).
    NoDeviceIdentity,
    // Its path, version or release date cannot be written as an index line.
    NotIndexable,
    // Another file of the chosen folder's tree has its name and was taken first: the store is
    // one folder and holds one file of a name.
    NameTaken,
};
