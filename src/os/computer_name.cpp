// computer name helpers
