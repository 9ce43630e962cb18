// width helpers
