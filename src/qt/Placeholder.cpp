// Views and the Qt platform land here.
