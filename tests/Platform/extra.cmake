# Reads the peak memory of its own process.
set(QUILLORY_OWN_PROCESS WorldMapStore.ACutShortFileAStripOrABombIsRefusedAndTheOldMapKept)
