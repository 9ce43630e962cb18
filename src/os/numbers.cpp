// numbers helpers
