// single instance helpers
