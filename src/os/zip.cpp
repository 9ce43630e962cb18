// zip helpers
